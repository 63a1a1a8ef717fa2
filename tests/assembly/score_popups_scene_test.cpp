// Score pop-ups as a player meets them: level 1's first maze played to its
// end in the real scene, its pool and its template.
#include <gtest/gtest.h>

#include <set>

#include "SceneRun.h"
#include "assembly/BuiltParts.h"
#include "autoplay/Autopilot.h"
#include "engine/ui/Graphic.h"
#include "game/GameMgr.h"
#include "ui/ScoreIncrementDisplayMgr.h"
#include "ui/ScoreIncrementOutput.h"

namespace {

// Lets the autopilot play the maze and, after each frame, compares the pool's active children with
// those of the frame before. A child active now but not then counts as a started pop-up; one
// released and reused between two looks goes unnoticed, so the count is a lower bound. The peak
// number shows whether the pool had a spare.
TEST(ScorePopupsInScene, TheFirstMazeOfLevelOneShowsItsScoringAsItHappens) {
    scene_test::SceneRun run(1, "");
    Autopilot pilot(run.session);
    GameMgr* game = run.session.gameMgr();
    ScoreIncrementDisplayMgr* popups = BuiltScorePopups(*run.session.gameMgr());
    ASSERT_NE(popups, nullptr);
    engine::SceneObject* pool = popups->scoreIncrementPool->gameObject();
    std::set<engine::SceneObject*> alive;
    int started = 0;
    size_t mostAlive = 0;
    // A transition before play has started does not end the loop.
    for (int i = 0; i < 60 * 90 && !(game->isStarted() && game->isInTransition()); ++i) {
        pilot.Step(scene_test::kFrame);
        run.session.Frame(scene_test::kFrame);
        std::set<engine::SceneObject*> now;
        for (int k = 0; k < pool->transform()->childCount(); ++k) {
            engine::SceneObject* o = pool->transform()->GetChild(k)->gameObject();
            if (!o->activeSelf()) continue;
            now.insert(o);
            if (!alive.count(o)) {
                ++started;
                EXPECT_EQ(o->GetComponentsInChildren<ScoreIncrementOutput>(true).size(), 1u);
            }
        }
        mostAlive = std::max(mostAlive, now.size());
        alive = now;
    }
    ASSERT_TRUE(game->isInTransition()) << "the first maze never drained";
    EXPECT_GE(started, 8);
    // Strictly less: a pool of ten may have nine in use at most.
    EXPECT_LT(mostAlive, static_cast<size_t>(pool->transform()->childCount()))
        << "the pool ran dry";
}

}  // namespace
