// The leak counter first, on paths whose answer is known, then on the
// naive design that is known to leak and on a maze that does not turn.
#include <gtest/gtest.h>

#include "testbed/EngineMazeScene.h"
#include "testbed/LeakCounter.h"

using namespace mazetest;
using engine::Vec3;

TEST(LeakCounter, CountsCrossingsAwayFromGapsOnKnownPaths) {
    const MazeLayout maze = RingMaze();
    const Ring& first = maze.rings[0];
    const Ring& second = maze.rings[1];
    // Between the two rings a path has passed the first wall but not the second, so a case ending
    // here can count one ring at most.
    const float midway = (first.radius + second.radius) / 2;
    struct Case {
        const char* name;
        std::vector<Vec3> path;
        int ringLeaks, keeperLeaks;
    };
    // Angles are taken from the first ring's gap: 90 degrees off it is solid wall. The first path
    // ends 5 degrees off the gap's centre and must still count as going through. In the two-wall
    // case no position between the walls is seen, yet both crossings count.
    const Case cases[] = {
        {"out through the first gap",
         {Polar(3, first.gapCentre), Polar(midway, first.gapCentre + 5)},
         0,
         0},
        {"out through the first wall",
         {Polar(3, first.gapCentre + 90), Polar(midway, first.gapCentre + 90)},
         1,
         0},
        {"through two walls in one step",
         {Polar(3, first.gapCentre + 90), Polar(second.radius + 1, first.gapCentre + 90)},
         2,
         0},
        {"round the centre without crossing",
         {Polar(3, 0), Polar(3, 120), Polar(3, 240), Polar(3, 350)},
         0,
         0},
        {"back in through the gap it left by",
         {Polar(midway, first.gapCentre), Polar(3, first.gapCentre),
          Polar(midway, first.gapCentre)},
         0,
         0},
        {"through a keeper, counted once",
         {Vec3(1, 0, 2), Vec3(1, 0, 2.7f), Vec3(1, 0, 3.5f)},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new counter, so no crossing is measured from the last point of the path
        // before.
        LeakCounter counter(maze, kBallRadius, 1);
        for (const Vec3& p : c.path) counter.Observe(0, p);
        EXPECT_EQ(counter.ringLeaks, c.ringLeaks);
        EXPECT_EQ(counter.keeperLeaks, c.keeperLeaks);
    }
}

TEST(LeakCounter, FindsTheKnownLeaksOfWallsSweepingThroughBalls) {
    struct Case {
        const char* name;
        TurnMode turn;
        bool carried;
        bool leaks;
    };
    // The naive design must leak: if the counter found nothing there, a count of zero in other
    // tests would prove nothing. The still maze shows the reverse, that it does not count leaks
    // where walls stand still.
    const Case cases[] = {
        {"naive: world-fixed balls, maze turned at 500 deg/s", TurnMode::SquareWave, false, true},
        {"a maze that does not turn", TurnMode::Still, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MazeOptions o;
        o.layout = RingMaze();
        o.turn = c.turn;
        o.carried = c.carried;
        EngineMazeScene s(o);
        s.Run(5);
        // Only whether there are leaks is fixed, not how many; the count is printed when the check
        // fails.
        EXPECT_EQ(s.leaks.leaks() > 0, c.leaks) << s.leaks.leaks();
    }
}
