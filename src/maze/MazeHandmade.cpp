// The fixed ring layouts of the first levels: each sub-level a list of
// builder calls, in order. They draw no random numbers.
#include <vector>

#include "maze/Maze.h"

namespace {

// Short names for the calls the layouts are written in.
struct Layout {
    Maze& m;
    void Origin(float a, float b, float c) { m.AllocateFollowStart(0, {a, b, c}); }
    // The opening is whatever the clockwise run leaves over: (20, 340) leaves 40 degrees about 0,
    // while (290, 250) runs through 0 and leaves 250 to 290.
    void Arc(float r, float from, float to) { m.GenerateLerp(r, from, to, 1, 4); }
    void Block(float r1, float r2, float angle) { m.GenerateBlock(r1, r2, angle, 1); }
    void Corner(float angle, float r, bool left, bool up) {
        m.GenerateCornerArc(angle, r, left, up, 1);
    }
    void Fill(float r1, float r2, float from, float to) { m.GenerateFillArc(r1, r2, from, to); }
    void Guide(float r1, float r2, float from, float to) { m.GenerateFollowArc(r1, r2, from, to); }
    void Ring(float r, std::vector<int> broken) { m.GenerateCircle(r, 30, std::move(broken), 1); }
    void Backside(float s) { m.SetBackside(0, s); }
};

constexpr bool L = true, R = false, U = true, D = false;

// Every second index below the 30 that Ring passes on, so 0 and 1 give two sets of fifteen that
// share no index.
std::vector<int> Indexes(int first) {
    std::vector<int> v;
    for (int i = first; i < 30; i += 2) v.push_back(i);
    return v;
}

}  // namespace

// An `s` outside 0 to 2 builds nothing here, not even a backside. The backside is set half a unit
// beyond the outermost ring, 11.5 for a ring at 11.
void Maze::GenerateLevel1(int s) {
    Layout l{*this};
    if (s == 0) {
        l.Origin(21, 2.5f, 21);
        l.Arc(11, 20, 340);
        l.Backside(11.5f);
    } else if (s == 1) {
        l.Origin(21, 2.5f, 21);
        l.Arc(11, 88, 40);
        l.Block(7, 11, 87);
        l.Backside(11.5f);
        l.Corner(87, 11, L, U);
    } else if (s == 2) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 335);
        l.Arc(13, 290, 250);
        l.Backside(13.5f);
        l.Guide(5, 13, 0, 360);
    }
}

void Maze::GenerateLevel2(int s) {
    Layout l{*this};
    if (s == 0) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 335);
        l.Arc(13, 200, 160);
        l.Backside(13.5f);
        l.Guide(5, 13, 0, 360);
    } else if (s == 1) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 30, 330);
        l.Arc(13, 80, 40);
        // Shuts the short way from the inner opening (330 to 30) to the outer one (40 to 80), so
        // the way out runs anticlockwise from 330 to 80.
        l.Block(5, 13, 38);
        l.Backside(13.5f);
        l.Guide(5, 13, 0, 360);
    } else if (s == 2) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 30, 330);
        l.Arc(11, 75, 25);
        l.Arc(17, 115, 65);
        l.Backside(17.5f);
        l.Guide(5, 11, 0, 360);
        l.Guide(11, 17, 0, 360);
    }
}

void Maze::GenerateLevel4(int s) {
    Layout l{*this};
    if (s == 0) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 30, 330);
        l.Arc(11, 110, 70);
        l.Arc(17, 190, 170);
        l.Guide(5, 11, 0, 360);
        l.Guide(11, 17, 0, 360);
        l.Backside(17.5f);
    } else if (s == 1) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 335);
        l.Arc(11, 80, 38);
        l.Arc(17, 115, 93);
        l.Block(5, 11, 35);
        // Each block stands just short of an opening, 35 before 38 to 80 and 90 before 93 to 115,
        // so both lanes have to be travelled anticlockwise, the long way round.
        l.Block(11, 17, 90);
        l.Guide(5, 11, 300, 35);
        l.Guide(5, 11, 230, 330);
        l.Guide(5, 11, 160, 230);
        l.Guide(5, 11, 35, 160);
        l.Guide(11, 17, 0, 360);
        l.Backside(17.5f);
    } else if (s == 2) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 335);
        l.Arc(11, 200, 160);
        l.Arc(17, 20, 340);
        l.Guide(5, 11, 0, 360);
        l.Guide(11, 17, 0, 360);
        l.Backside(17.5f);
    } else {
        l.Backside(17.5f);
    }
}

void Maze::GenerateLevel5(int s) {
    Layout l{*this};
    if (s == 0) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 325);
        // The three arcs at 11 leave two crossings. The way out goes clockwise along the outer
        // lane from 25, in at 70 to 110, along the inner lane, out again at 180 to 220, and leaves
        // at 290 to 325. The guides below follow it in that order.
        l.Arc(11, 25, 70);
        l.Arc(11, 110, 180);
        l.Arc(11, 220, 325);
        l.Arc(17, 325, 290);
        l.Block(5, 17, 325);
        l.Block(5, 11, 25);
        l.Block(5, 11, 70);
        l.Block(11, 17, 110);
        l.Block(11, 17, 180);
        l.Block(5, 11, 220);
        // L marks a corner where the open cell begins and R one where it ends, going clockwise; U
        // is its outer arc, D its inner. Here the cell 25 to 110 ends at 110 under ring 17.
        l.Corner(110, 17, R, U);
        l.Corner(180, 17, L, U);
        l.Corner(325, 17, L, U);
        l.Corner(70, 5, L, D);
        l.Corner(220, 5, R, D);
        l.Corner(325, 11, R, D);
        l.Fill(5, 11, 25, 70);
        l.Fill(5, 11, 220, 325);
        l.Fill(11, 17, 110, 180);
        l.Guide(5, 17, 325, 25);
        l.Guide(11, 17, 25, 110);
        l.Guide(5, 11, 70, 220);
        l.Guide(11, 17, 180, 325);
        l.Backside(17.5f);
    } else if (s == 1) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 80, 40);
        // A shelf across the opening at 40 to 80. The block at 80 leaves only the 0 to 40 side for
        // getting round it, and the block at 40 then sends the outer lane clockwise to 280.
        l.Arc(9, 40, 80);
        l.Arc(13, 80, 40);
        l.Arc(17, 320, 280);
        l.Block(5, 13, 80);
        l.Block(5, 13, 0);
        l.Block(13, 17, 40);
        l.Fill(5, 13, 80, 360);
        l.Guide(5, 9, 40, 80);
        l.Guide(5, 13, 0, 40);
        l.Guide(9, 17, 40, 80);
        l.Guide(13, 17, 80, 40);
        l.Backside(17.5f);
    } else if (s == 2) {
        l.Arc(5, 30, 330);
        l.Arc(17, 30, 330);
        l.Ring(8, Indexes(0));
        // Odd indexes between two rings of even ones, so the breaks are staggered from ring to
        // ring.
        l.Ring(11, Indexes(1));
        l.Ring(14, Indexes(0));
        l.Backside(17.5f);
    } else {
        l.Backside(17.5f);
    }
}

void Maze::GenerateLevel6(int s) {
    Layout l{*this};
    if (s == 0) {
        l.Origin(11, 2.5f, 11);
        l.Arc(5, 25, 335);
        l.Arc(13, 25, 90);
        // A shelf to pass beneath: the outer lane runs anticlockwise from the top to the block at
        // 120, which reaches down to 9, so the way dips under this arc and climbs again to the
        // opening at 90 to 120.
        l.Arc(9, 120, 145);
        l.Arc(13, 195, 335);
        l.Arc(17, 120, 90);
        l.Block(5, 13, 25);
        l.Block(5, 13, 335);
        l.Block(13, 17, 90);
        l.Block(9, 17, 120);
        l.Block(5, 13, 195);
        l.Corner(90, 13, R, D);
        l.Corner(90, 17, R, U);
        l.Corner(195, 5, R, D);
        l.Corner(120, 9, L, D);
        l.Corner(120, 17, L, U);
        l.Corner(25, 5, L, D);
        l.Fill(5, 13, 195, 335);
        l.Guide(5, 13, 335, 25);
        // Three sectors are laid twice: two guide blocks on the same cells,
        // entered and left by the same balls, so they turn solid in the same
        // step as one block would. Kept: without the copies the maze is
        // built from other pieces, and the level would play differently.
        l.Guide(13, 17, 120, 90);
        l.Guide(13, 17, 120, 90);
        l.Guide(9, 13, 120, 195);
        l.Guide(9, 13, 120, 195);
        l.Guide(5, 9, 25, 195);
        l.Guide(5, 9, 25, 195);
        l.Guide(9, 13, 25, 120);
        l.Guide(13, 17, 90, 120);
        l.Backside(17.5f);
    } else if (s == 1) {
        l.Arc(5, 25, 335);
        // Each arc ends where the one inside it begins (25, 300, 200), and a block closes that
        // joint, which makes one anticlockwise spiral.
        l.Arc(9, 300, 25);
        l.Arc(13, 200, 300);
        l.Arc(17, 50, 200);
        l.Block(5, 9, 25);
        l.Block(9, 13, 300);
        l.Block(13, 17, 200);
        l.Backside(17.5f);
    } else if (s == 2) {
        l.Arc(5, 25, 335);
        l.Arc(17, 60, 25);
        l.Block(5, 17, 25);
        l.Block(12, 17, 230);
        l.Block(12, 17, 110);
        l.Backside(17.5f);
    } else {
        l.Backside(17.5f);
    }
}

void Maze::GenerateLevel7(int s) {
    Layout l{*this};
    if (s == 0) {
        for (int k = 0; k < 5; ++k) {
            // Keeps the end angle below 360: ring 1 ends at 355, ring 2 at 5 instead of 365. The
            // 30 degree opening moves 10 degrees clockwise with each ring.
            const float t = 10 * k < 15 ? 345 + 10 * k : -15 + 10 * k;
            l.Arc(5 + 3 * k, 15 + 10 * k, t);
        }
    } else if (s == 1) {
        l.Arc(5, 25, 335);
        l.Arc(17, 335, 300);
        l.Block(5, 17, 335);
        for (int m = 0; m < 7; ++m) {
            const float angle = 25 + 40 * m;
            if (m % 2 == 0)
                l.Block(5, 11, angle);
            else
                l.Block(11, 17, angle);
        }
    } else if (s == 2) {
        l.Arc(5, 90, 270);
        l.Block(5, 17, 90);
        l.Block(5, 17, 270);
        // Openings alternate between 270 to 330 and 60 to 90, so the way out zigzags through the
        // upper half, which the two long blocks close off.
        l.Arc(8, 330, 90);
        l.Arc(11, 270, 60);
        l.Arc(14, 330, 90);
        l.Arc(17, 270, 60);
    }
    l.Backside(17.5f);
}

void Maze::GenerateLevel9(int s) {
    Layout l{*this};
    if (s == 0) {
        for (int k = 0; k < 7; ++k) {
            // Wraps the start once it would fall below 0: ring 2 starts at 3, ring 3 at 357. The
            // openings step 6 degrees anticlockwise.
            const float f = 6 * k < 16 ? 15 - 6 * k : 375 - 6 * k;
            l.Arc(5 + 2 * k, f, 345 - 6 * k);
        }
    } else if (s == 1) {
        l.Arc(5, 25, 335);
        for (int i = 0; i < 4; ++i)
            for (int m = 0; m < 12; ++m) {
                // Odd rows shift by 10 degrees, and each stub spans 10 - i degrees: for i = 1, m =
                // 0 it runs from 5.5 to 14.5.
                const float c = 30.0f * m + (i % 2 == 1 ? 10 : 0);
                l.Arc(8 + 3 * i, c - 5 + 0.5f * i, c + 5 - 0.5f * i);
            }
    } else if (s == 2) {
        for (int k = 0; k < 7; ++k) {
            const float t = 6 * k < 15 ? 345 + 6 * k : -15 + 6 * k;
            l.Arc(5 + 2 * k, 15 + 6 * k, t);
        }
    }
    l.Backside(17.5f);
}
