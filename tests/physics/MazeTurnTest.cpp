// The game's scene: 500 chained balls in the ring and boss mazes, turned at
// up to 500 degrees per second, with the design the game uses.
#include <gtest/gtest.h>

#include "EngineMazeScene.h"

using namespace mazetest;

namespace {
// The chosen tuning (see the physics note): turning gravity plus a part of
// the frame's inertia, with the speed relative to the walls capped.
MazeOptions Chosen(MazeLayout layout, TurnMode turn) {
    MazeOptions o;
    o.layout = std::move(layout);
    o.turn = turn;
    o.frameInertia = 0.25f;
    o.maxCarriedSpeed = 25;
    return o;
}
}  // namespace

TEST(MazeTurn, NoBallPassesAWallOverAMinuteOfFullSpeedSwings) {
    struct Case {
        const char* name;
        MazeLayout layout;
    };
    const Case cases[] = {{"ring", RingMaze()}, {"boss", BossMaze()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineMazeScene s(Chosen(c.layout, TurnMode::SquareWave));
        s.Run(60);
        EXPECT_EQ(s.leaks.leaks(), 0);
        EXPECT_EQ(s.run.nonFinite, 0);
        EXPECT_LT(s.run.topSpeed, 30);
        EXPECT_GT(s.run.out, 0) << "balls flow out through the gaps";
    }
}

TEST(MazeTurn, SolverDrainsTheRingMaze) {
    EngineMazeScene s(Chosen(RingMaze(), TurnMode::Solver));
    s.Run(60);
    EXPECT_EQ(s.leaks.leaks(), 0);
    EXPECT_GT(s.run.drainTime, 0) << s.run.out << " out";
}
