// The solver on small hand-made mazes: the corridor map it reads off the
// wall pieces, and the turn it chooses for a ball it sees.
#include "autoplay/Solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/CorridorMap.h"
#include "autoplay/LeakWatch.h"
#include "maze/BallPhysics.h"
#include "maze/MazeFixture.h"

using engine::Vec2;

namespace {

// A ring of 30 pieces 12 degrees apart around the centre with two
// neighbouring pieces left out: a gap about 24 degrees wide centred on
// `gapDegrees` (clockwise from +y; 6 + a multiple of 12).
void RingWithGap(Maze& maze, float radius, float gapDegrees) {
    const int first = static_cast<int>(std::lround((gapDegrees - 6) / 12)) % 30;
    maze.GenerateCircle(radius, 30, {first, (first + 1) % 30}, 1);
}

Vec2 Polar(float radius, float degrees) {
    const float a = glm::radians(degrees);
    return {radius * std::sin(a), radius * std::cos(a)};
}

float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

TEST(CorridorMap, MeasuresTheWayOutAlongTheCorridorAndClosesTheWalls) {
    MazeFixture f;
    RingWithGap(*f.maze, 5, 18);  // the gap near the top
    CorridorMap map;
    map.Build(*f.maze);
    const Vec2 gap = Polar(5, 18);
    struct Probe {
        const char* name;
        Vec2 at;
        bool wall;
        bool open;
    };
    const Probe probes[] = {
        {"centre", {0, 0}, false, true},
        {"on the ring below", Polar(5, 180), true, false},
        {"inside the ring's face by a ball's radius", Polar(5.5f + 0.25f, 90), true, false},
        {"in the gap", gap, false, true},
        {"outside the ring", Polar(8, 200), false, true},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(map.Wall(map.Cell(p.at)), p.wall);
        EXPECT_EQ(map.Open(map.Cell(p.at)), p.open);
    }
    // Inside, the way out runs through the gap: it grows by the straight
    // distance to the gap from any point that sees the gap.
    const float centre = map.Distance(map.Cell({0, 0}));
    const float below = map.Distance(map.Cell({0, -3}));
    EXPECT_NEAR(below - centre, glm::length(gap - Vec2(0, -3)) - glm::length(gap), 0.4f);
    // Out past the ring's outline is outside the maze.
    EXPECT_TRUE(map.Outside(map.Cell(Polar(8, 200))));
    EXPECT_FALSE(map.Outside(map.Cell({0, 0})));
    // A ball resting with its centre a little inside the grown wall is
    // snapped to the open cell next to it.
    const int resting = map.Cell(Polar(5 - 0.5f - ball_physics::kRadius + 0.1f, 180));
    EXPECT_FALSE(map.Open(resting));
    EXPECT_TRUE(map.Open(map.Snap(resting)));
}

TEST(CorridorMap, TheWayOutOfTwoRingsGoesRoundToTheOuterGap) {
    MazeFixture f;
    RingWithGap(*f.maze, 5, 6);    // inner gap at the top
    RingWithGap(*f.maze, 8, 186);  // outer gap at the bottom
    CorridorMap map;
    map.Build(*f.maze);
    // From the centre: up to the inner gap, half way round the corridor,
    // out at the bottom. Much longer than the straight way down.
    const float centre = map.Distance(map.Cell({0, 0}));
    EXPECT_GT(centre, 5 + 3.14159f * 6.5f - 2);
    // Between the rings, beside the outer gap, the way out is short.
    const float nearExit = map.Distance(map.Cell(Polar(6.5f, 190)));
    EXPECT_LT(nearExit, 3.5f);
    // Points between the rings further round the corridor are further
    // from the exit.
    EXPECT_LT(map.Distance(map.Cell(Polar(6.5f, 260))), map.Distance(map.Cell(Polar(6.5f, 340))));
}

// A lone ball in the middle of one ring: the solver turns the maze until
// the gap faces down, whichever side the gap is on.
TEST(Solver, TurnsTheGapUnderALoneBall) {
    struct Case {
        float gap;       // degrees clockwise from the maze's +y
        float expected;  // the turn that puts it at the bottom (gravity at turn t
                         // points to t + 180)
    };
    const Case cases[] = {{90, -90}, {186, 6}, {270, 90}, {18, -162}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        MazeFixture f;
        RingWithGap(*f.maze, 5, c.gap);
        Ball* ball = static_cast<Ball*>(f.maze->ballsPool->GetPart());
        ball->transform()->SetParent(f.maze->balls->transform(), true);
        ball->transform()->SetLocalPosition({0, 0, 0});
        f.maze->ballsList.push_back(ball);
        Solver solver;
        solver.Reset(*f.maze);
        for (int frame = 0; frame < 60; ++frame) {
            f.maze->HandleDelta(solver.NextDelta(*f.maze, 1.0f / 60));
            f.scene.Frame(1.0f / 60);
        }
        EXPECT_LT(std::abs(Wrap(f.maze->targetRotation() - c.expected)), 20);
    }
}

// The leak watch on one ring: balls that leave through the gap or round the
// corridor are fine; one that crosses the ring's wall, or a keeper plate
// within its square, counts once.
TEST(LeakWatch, CountsBallsThatCrossAWallOrAPlateAndNoOthers) {
    struct Case {
        const char* name;
        std::vector<engine::Vec3> path;  // maze coordinates, a frame apart
        int leaks;
    };
    const auto along = [](float r0, float r1, float deg0, float deg1, float z0, float z1) {
        std::vector<engine::Vec3> p;
        for (int i = 0; i <= 40; ++i) {
            const float t = i / 40.0f;
            const Vec2 q = Polar(r0 + (r1 - r0) * t, deg0 + (deg1 - deg0) * t);
            p.push_back({q.x, q.y, z0 + (z1 - z0) * t});
        }
        return p;
    };
    const Case cases[] = {
        {"out through the gap", along(0, 9, 18, 18, 0, 0), 0},
        {"round the inside of the ring", along(3.5f, 3.5f, 0, 300, 0, 0), 0},
        {"through the ring's wall", along(3, 8, 180, 180, 0, 0), 1},
        {"through it and back",
         [&] {
             auto p = along(3, 8, 180, 180, 0, 0);
             auto q = along(8, 3, 180, 180, 0, 0);
             p.insert(p.end(), q.begin(), q.end());
             return p;
         }(),
         1},
        {"through the front plate", along(2, 2, 90, 90, 0, -4), 1},
        {"round the plate's edge", along(30, 30, 90, 90, 0, -4), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazeFixture f;
        RingWithGap(*f.maze, 5, 18);
        f.maze->frontKeeper->transform()->SetLocalPosition({0, 0, -3});
        f.maze->frontKeeper->transform()->SetLocalScale({50, 50, 1});
        LeakWatch watch;
        watch.Reset(*f.maze);
        int ball = 0;
        for (const engine::Vec3& p : c.path) watch.Observe(&ball, p);
        EXPECT_EQ(watch.leaks(), c.leaks);
    }
}
