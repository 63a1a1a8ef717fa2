// The game's scene: 500 chained balls in the ring and boss mazes, turned at
// up to 500 degrees per second, with the design the game uses (balls ride
// on the maze's frame under a turning gravity, swept test for fast balls).
#include <gtest/gtest.h>

#include "testbed/EngineMazeScene.h"

using namespace mazetest;

namespace {
MazeOptions Chosen(MazeLayout layout, TurnMode turn) {
    MazeOptions o;
    o.layout = std::move(layout);
    o.turn = turn;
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
        EXPECT_LT(s.run.topSpeed, 30) << "calm in the frame";
    }
}

// Led by a small solver the balls pour out through the gaps, without leaks.
TEST(MazeTurn, BallsPourOutThroughTheGapsWhenLed) {
    struct Case {
        const char* name;
        MazeLayout layout;
        int outWithinAMinute;
    };
    const Case cases[] = {{"ring", RingMaze(), 498}, {"boss", BossMaze(), 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineMazeScene s(Chosen(c.layout, TurnMode::Solver));
        s.Run(60);
        EXPECT_EQ(s.leaks.leaks(), 0);
        EXPECT_EQ(s.run.nonFinite, 0);
        EXPECT_GE(s.run.out, c.outWithinAMinute);
    }
}
