// Rounded corners ("Corners") in the ring mazes the game builds: the fillets
// round the inside corners of the corridor and must leave the way open. Their
// colliders once stood five times too long across the corridor, and no ball
// left any sub-level of level 38 under the cohort.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "autoplay/Solver.h"
#include "common/Pool.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"

namespace {

using scene_test::kFrame;
using scene_test::SceneRun;

// The solver plays one sub-level alone, as the headless maze run does.
TEST(CornerFillets, RingMazesWithRoundedCornersDrain) {
    struct Case {
        int level, sublevel;
    };
    const Case cases[] = {{38, 0}, {38, 1}, {38, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << ":" << c.sublevel);
        SceneRun run(c.level, "Corners");
        run.session.gameSystem()->StartLevel();
        GameMgr* game = run.session.gameMgr();
        Maze* maze = game->mazes.at(0);
        for (Maze* m : game->mazes) m->gameObject()->SetActive(m == maze);
        game->ballsPool->Init();
        maze->InitForLevel(c.level, c.sublevel);
        maze->GenerateBalls();
        maze->SetTargetXRotation(0, true);
        game->Pause();
        ASSERT_GT(maze->cornersParts->used.size(), 0u) << "the maze has rounded corners";
        Solver solver;
        solver.Reset(*maze);
        const int balls = maze->GetTotalBalls();
        // Without the cohort these drain in 20 to 45 s; 90 s leaves room for
        // the solver's run-to-run spread.
        for (float t = 0; t < 90 && maze->IsActive(); t += kFrame) {
            maze->HandleDelta(solver.NextDelta(*maze, kFrame));
            run.session.Frame(kFrame);
        }
        EXPECT_FALSE(maze->IsActive()) << maze->GetCompleteBalls() << " of " << balls << " out";
    }
}

}  // namespace
