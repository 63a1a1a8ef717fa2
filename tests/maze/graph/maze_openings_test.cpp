// Where corridors may and may not open, seen through the independent model
// of the walls: a ring corridor crosses the ring's seam (the last cell of a
// ring neighbours the first) as it crosses any other radial side, and a
// square maze's centre never opens upward in its middle column.
#include <gtest/gtest.h>

#include <string>

#include "MazeModel.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "maze/graph/MazeGraph.h"

namespace {

using mazetest::MazeModel;

// The order of a and b does not matter. Returns null when the cells share no side; otherwise the
// pointer leads into the model's own list and lasts no longer than the model.
const mazetest::Side* SideBetween(const MazeModel& m, int a, int b) {
    for (const mazetest::Side& s : m.Sides())
        if ((s.a == a && s.b == b) || (s.a == b && s.b == a)) return &s;
    return nullptr;
}

class MazeOpenings : public ::testing::Test {
protected:
    void SetUp() override { engine::PublisherService::ResetForTests(); }
    void TearDown() override { engine::PublisherService::ResetForTests(); }
};

TEST_F(MazeOpenings, RingCorridorsCrossTheSeamLikeAnyOtherRadialSide) {
    constexpr int kLayers = 4, kAngles = 8;
    int seamOpen = 0, otherOpen = 0;
    for (int seed = 0; seed < 60; ++seed) {
        MazeModel model = MazeModel::Ring(kLayers, kAngles, 3.0);
        MazeGraph graph;
        engine::SeededRandom::Seed(seed);
        std::string error;
        ASSERT_TRUE(model.Apply(graph.GenerateBasic(kLayers, kAngles, false, 25, false), error))
            << error;
        for (int l = 0; l < kLayers; ++l) {
            // Cell 0 is the centre disc, so ring l starts at 1 + 8l. For l = 1 the cells are 9 to
            // 16: the seam lies between 16 and 9, and the side compared with it between 9 and 10.
            const int first = 1 + l * kAngles;
            seamOpen += SideBetween(model, first + kAngles - 1, first)->walls == 0;
            otherOpen += SideBetween(model, first, first + 1)->walls == 0;
        }
    }
    EXPECT_GT(otherOpen, 0);
    // Each count samples 240 sides, 60 seeds by 4 rings. The bound is loose because the draws
    // vary: with 30 other sides open, the seam needs at least 11.
    EXPECT_GT(seamOpen, otherOpen / 3) << "the seam is a side like the others";
}

TEST_F(MazeOpenings, TheSquareCentreNeverOpensUpwardInTheMiddleColumn) {
    struct Case {
        int size, centre, minDist;
    };
    for (const Case c : {Case{9, 3, 14}, Case{10, 4, 25}, Case{11, 3, 30}}) {
        SCOPED_TRACE(c.size);
        // For size 9 and centre 3, lo is 3 and mid is 4, so the side checked lies between cell 3 *
        // 9 + 4 = 31 and cell 22 above it. For the even size 10, mid is 5, right of the middle.
        const int lo = (c.size - c.centre) / 2, mid = c.size / 2;
        int otherUpward = 0;
        for (int seed = 0; seed < 40; ++seed) {
            MazeModel model = MazeModel::Square(c.size, c.centre);
            MazeGraph graph;
            engine::SeededRandom::Seed(seed);
            std::string error;
            ASSERT_TRUE(
                model.Apply(graph.GenerateSquare(c.size, c.centre, false, c.minDist, false), error))
                << error;
            const mazetest::Side* middle =
                SideBetween(model, lo * c.size + mid, (lo - 1) * c.size + mid);
            ASSERT_NE(middle, nullptr);
            EXPECT_GT(middle->walls, 0) << "seed " << seed;
            for (int j = lo; j < lo + c.centre; ++j)
                if (j != mid)
                    otherUpward +=
                        SideBetween(model, lo * c.size + j, (lo - 1) * c.size + j)->walls == 0;
        }
        // Without this, a generator that walled off the whole top of the centre would pass the
        // check above.
        EXPECT_GT(otherUpward, 0) << "the centre does open upward elsewhere";
    }
}

}  // namespace
