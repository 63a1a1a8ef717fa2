// The game's scene: 500 chained balls in the ring and boss mazes, turned at
// up to 500 degrees per second, with the design and the ball settings the
// game uses (balls ride on the maze's frame under a turning gravity, swept
// test for fast balls; scene/BallPhysics.h). One test per maze, so that
// they run side by side.
#include <gtest/gtest.h>

#include "testbed/EngineMazeScene.h"

using namespace mazetest;

namespace {

struct Case {
    const char* name;
    MazeLayout (*layout)(bool);
    int outWithinAMinuteWhenLed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {{"Ring", RingMaze, 498}, {"Boss", BossMaze, 400}};

MazeOptions Chosen(const Case& c, TurnMode turn) {
    MazeOptions o;
    o.layout = c.layout(false);
    o.turn = turn;
    return o;
}

class MazeTurn : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(MazeTurn, NoBallPassesAWallOverAMinuteOfFullSpeedSwings) {
    EngineMazeScene s(Chosen(GetParam(), TurnMode::SquareWave));
    s.Run(60);
    EXPECT_EQ(s.leaks.leaks(), 0);
    EXPECT_EQ(s.run.nonFinite, 0);
    EXPECT_LT(s.run.topSpeed, 30) << "calm in the frame";
}

// Led by a small solver the balls pour out through the gaps, without leaks.
TEST_P(MazeTurn, BallsPourOutThroughTheGapsWhenLed) {
    EngineMazeScene s(Chosen(GetParam(), TurnMode::Solver));
    s.Run(60);
    EXPECT_EQ(s.leaks.leaks(), 0);
    EXPECT_EQ(s.run.nonFinite, 0);
    EXPECT_GE(s.run.out, GetParam().outWithinAMinuteWhenLed);
}

INSTANTIATE_TEST_SUITE_P(Mazes, MazeTurn, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });
