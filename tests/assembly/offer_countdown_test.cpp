// The "+10 / +40 balls" offers of the real scene: the bar that empties in
// three seconds is seen round the face and stands out from it.
#include <gtest/gtest.h>

#include "Backdrop.h"
#include "SceneRun.h"
#include "assembly/BuiltParts.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "ui/PlusLiveButton.h"

namespace {

// Reads the two ball offers as the scene builds them at level 2; the test itself steps no frames.
// The emptying bar is the Image on the offer's own object, and the face is that object's first
// child, so a new child put before it would be measured instead.
TEST(OfferCountdown, TheEmptyingBarIsSeenAroundTheFace) {
    scene_test::SceneRun run(2, "");
    GameMgr* game = run.session.gameMgr();
    for (PlusLiveButton* offer : {BuiltAddBallsButton(*game), BuiltDoubleBallsButton(*game)}) {
        engine::SceneObject* o = offer->gameObject();
        auto* bar = o->GetComponent<engine::Image>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->fillMethod, engine::FillMethod::Horizontal);
        engine::SceneObject* face = o->transform()->GetChild(0)->gameObject();
        const engine::Vec2 whole = o->GetComponent<engine::RectTransform>()->sizeDelta;
        const engine::Vec2 inner = face->GetComponent<engine::RectTransform>()->sizeDelta;
        // The share of the offer's area left uncovered: a face of 0.8 by 0.8 leaves 0.36 and
        // passes, one of 0.9 by 0.9 leaves 0.19 and fails.
        EXPECT_GE(1 - (inner.x * inner.y) / (whole.x * whole.y), 0.25f)
            << o->name << ": the bar shows only as a thin rim";
        const engine::Rgba a = bar->color, b = face->GetComponent<engine::Image>()->color;
        EXPECT_GE(layout::Contrast({a.r, a.g, a.b}, {b.r, b.g, b.b}), 3.0f)
            << o->name << ": the bar hardly stands out from the face";
    }
}

}  // namespace
