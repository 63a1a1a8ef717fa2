// Mazes of the game under the cohorts that add pieces: every ball can still
// get out. Filled cells stand where the solver's map puts them (its old
// regular-polygon guess of the triangle cells closed the corridor and the
// solver let no ball out of 24:2), and in a maze with a blind corridor the
// centre's guide pieces close only after it (they closed as soon as the
// balls had left the centre, shutting in all that had gone into the blind
// corridor: 17:1 and 24:0 let out no ball).
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneRun.h"
#include "autoplay/LeakWatch.h"
#include "autoplay/Solver.h"
#include "common/Pool.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/FollowPart.h"
#include "maze/Maze.h"

namespace {

using scene_test::kFrame;
using scene_test::SceneRun;

// One sub-level alone, as the headless maze run plays it.
Maze* StartAlone(SceneRun& run, int level, int sublevel) {
    run.session.gameSystem()->StartLevel();
    GameMgr* game = run.session.gameMgr();
    Maze* maze = game->mazes.at(0);
    for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
    game->ballsPool->Init();
    maze->Init(level, sublevel, LevelMgr::IsBoss(level) ? 70.0f : 36.0f, level > 20);
    maze->GenerateBalls();
    maze->SetTargetXRotation(0, true);
    game->Pause();
    return maze;
}

struct Case {
    const char* cohort;
    int level, sublevel;
};

// Without the cohort these drain in 10 to 30 s; 60 s leaves room for the
// solver's run-to-run spread.
TEST(CohortMazes, TheSolverLetsEveryBallOutWithoutLeaks) {
    const Case cases[] = {{"Filled", 24, 2}, {"Filled", 24, 0}, {"Follow", 17, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cohort << " " << c.level << ":" << c.sublevel);
        SceneRun run(c.level, c.cohort);
        Maze* maze = StartAlone(run, c.level, c.sublevel);
        Solver solver;
        solver.Reset(*maze);
        LeakWatch leaks;
        leaks.Reset(*maze);
        for (float t = 0; t < 60 && maze->IsActive(); t += kFrame) {
            maze->HandleDelta(solver.NextDelta(*maze, kFrame));
            run.session.Frame(kFrame);
            leaks.Observe(*maze);
        }
        EXPECT_FALSE(maze->IsActive())
            << maze->GetCompleteBalls() << " of " << maze->GetTotalBalls() << " out";
        // Seen through a map that took the corridor for walls, the balls
        // jumped all the time (90 counted on 24:0).
        EXPECT_LE(leaks.leaks(), 2);
    }
}

// The blocks of the guide path in a maze with a blind corridor: the start
// block (the centre's base pieces) comes after the blind corridor's blocks,
// in the order the balls coming back out of it pass them.
TEST(CohortMazes, TheCentreClosesAfterTheBlindCorridor) {
    struct Maze_ {
        int level, sublevel;
        bool blind;
        // The start block holds the centre's base cells: nine triangles or
        // seven hexagons.
        size_t baseCells;
    };
    // The hexagon's centre opens on two sides, so one of them is always blind.
    const Maze_ mazes[] = {
        {17, 1, true, 9}, {24, 0, true, 9}, {12, 0, false, 9}, {25, 0, true, 7}, {35, 1, true, 7}};
    for (const Maze_& m : mazes) {
        SCOPED_TRACE(testing::Message() << m.level << ":" << m.sublevel);
        SceneRun run(m.level, "Follow");
        Maze* maze = StartAlone(run, m.level, m.sublevel);
        const auto& blocks = maze->followPartBlocks();
        const auto start = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const auto& b) { return b.size() == m.baseCells; });
        ASSERT_NE(start, blocks.end());
        EXPECT_EQ(start != blocks.begin(), m.blind);
    }
}

}  // namespace
