/*
 * Checks the map's scrolling: dragging, the soft give past both ends, the spring back and the
 * fling. Most tests call BeginDrag, Drag, Step and EndDrag by hand on a bare content object, so
 * that no frame runs unseen. The scroll position is the content's local y, from 0 at the first
 * shown level up to the content height less 2688. The last test joins the scroll to a real map and
 * lets scene frames drive both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/ui/RectTransform.h"
#include "progression/MapRig.h"
#include "progression/MapScroll.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kRange = 32000;  // level 50's map: levels 18 to 50

struct MapScrollTest : ::testing::Test {
    void SetUp() override {
        content = scene.CreateObject("Content");
        // The scroll range is the height less 2688, so this gives exactly kRange.
        content->AddComponent<RectTransform>()->sizeDelta = {0, kRange + 2688};
        scroll = scene.CreateObject("List")->AddComponent<MapScroll>();
        scroll->content = content;
        scroll->SetEnabled(false);  // stepped by hand
    }
    float y() const { return content->transform()->localPosition().y; }
    void Put(float at) { content->transform()->SetLocalPosition({0, at, 0}); }
    // Lets go and steps until still; returns the extremes seen on the way.
    std::pair<float, float> Settle(float seconds = 3) {
        scroll->EndDrag();
        // The position at release counts as an extreme too, so a test can detect any movement back
        // from it.
        float lo = y(), hi = y();
        for (float t = 0; t < seconds; t += kDt) {
            scroll->Step(kDt);
            lo = std::min(lo, y());
            hi = std::max(hi, y());
        }
        return {lo, hi};
    }
    // Drags at a steady speed (units per second) for the given time.
    void Swipe(float speed, float seconds) {
        // Leaves the drag open, so the caller has to end it, directly or through Settle. The Step
        // after each Drag gives the scroll the elapsed time it needs to measure a speed.
        float pointer = 0;
        scroll->BeginDrag(pointer);
        for (float t = 0; t < seconds; t += kDt) {
            pointer += speed * kDt;
            scroll->Drag(pointer);
            scroll->Step(kDt);
        }
    }

    Scene scene;
    SceneObject* content = nullptr;
    MapScroll* scroll = nullptr;
};

}  // namespace

TEST_F(MapScrollTest, RangeRunsFromFirstToLastShownLevel) {
    EXPECT_EQ(scroll->minPosition(), 0);
    EXPECT_EQ(scroll->maxPosition(), kRange);
    content->GetComponent<RectTransform>()->sizeDelta.y = 2688;  // level 1: nothing to scroll
    EXPECT_EQ(scroll->maxPosition(), 0);
    Put(0);
    scroll->BeginDrag(0);
    // Even with an empty range the content gives a little under the finger, then returns to 0
    // exactly.
    scroll->Drag(-800);
    EXPECT_LT(y(), 0);
    Settle();
    EXPECT_EQ(y(), 0);
}

TEST_F(MapScrollTest, ContentFollowsTheFingerInsideTheRange) {
    Put(10000);
    scroll->BeginDrag(300);
    scroll->Drag(800);
    // The content moves by the finger's distance from where the drag began: 10000 + (800 - 300) =
    // 10500. The next position, -200, gives 10000 - 500 = 9500.
    EXPECT_EQ(y(), 10500);
    scroll->Drag(-200);
    EXPECT_EQ(y(), 9500);
    // The finger rests half a second before lifting: no fling.
    for (int i = 0; i < 30; ++i) scroll->Step(kDt);
    const auto [lo, hi] = Settle();
    EXPECT_EQ(lo, 9500);
    EXPECT_EQ(hi, 9500);
}

TEST_F(MapScrollTest, PullsPastEitherEndGiveSoftlyAndSpringBack) {
    struct Pull {
        float start, pull, end;
    };
    // The pulls run from slight to absurd (1e7), to show that the stretch nears its limit without
    // reaching it.
    const Pull pulls[] = {{0, -100, 0},          {0, -1000, 0},          {0, -1e7f, 0},
                          {kRange, 100, kRange}, {kRange, 3000, kRange}, {kRange, 1e7f, kRange}};
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.pull);
        Put(p.start);
        scroll->BeginDrag(0);
        scroll->Drag(p.pull);
        const float over = std::abs(y() - p.end);
        EXPECT_GT(over, 0);
        EXPECT_LT(over, std::abs(p.pull));
        EXPECT_LT(over, scroll->maxOverscroll);
        const auto [lo, hi] = Settle(1);
        // An exact match: the spring has to finish at the end point within one second, not just
        // come close.
        EXPECT_EQ(y(), p.end);
        // The spring never swings through the end into the range and back.
        if (p.end == 0) {
            EXPECT_LE(hi, 0);
        } else {
            EXPECT_GE(lo, kRange);
        }
    }
    // A harder pull stretches further.
    Put(0);
    scroll->BeginDrag(0);
    scroll->Drag(-500);
    const float soft = y();
    scroll->Drag(-2000);
    EXPECT_LT(y(), soft);
}

TEST_F(MapScrollTest, GrabbingWhileStretchedDoesNotJump) {
    Put(0);
    scroll->BeginDrag(0);
    scroll->Drag(-1500);
    scroll->EndDrag();
    scroll->Step(kDt);
    const float stretched = y();
    ASSERT_LT(stretched, 0);
    scroll->BeginDrag(400);
    // The finger has not moved since the grab, so neither may the content. The stretch already
    // shown must count as existing pull; softening it a second time would make the content jump
    // towards the end.
    scroll->Drag(400);
    EXPECT_NEAR(y(), stretched, 1e-2);
    scroll->Drag(450);
    // Pulling back towards the range takes effect at once.
    EXPECT_GT(y(), stretched);
}

TEST_F(MapScrollTest, FlingCoastsAndSlowsToAStop) {
    Put(10000);
    Swipe(3000, 0.3f);
    const float released = y();
    // The measured speed may lag behind the finger's 3000, but has to come near it.
    EXPECT_GT(scroll->velocity(), 2000);
    const auto [lo, hi] = Settle();
    EXPECT_EQ(scroll->velocity(), 0);
    // A fling inside the range never moves backwards.
    EXPECT_EQ(lo, released);
    // About speed / ln(1 / 0.135) further.
    EXPECT_GT(y() - released, 1000);
    EXPECT_LT(y() - released, 2000);
}

TEST_F(MapScrollTest, FlingsIntoEitherEndStopWithinTheGiveAndReturn) {
    struct Fling {
        float start, speed, end;
    };
    // At speed 8000 the swipe covers 800 units in 0.1 s and is let go inside the range, so the
    // coasting hits the end. At 1e6 the drag itself is far past the end on release.
    const Fling flings[] = {
        {31000, 8000, kRange}, {31000, 1e6f, kRange}, {1000, -8000, 0}, {1000, -1e6f, 0}};
    for (const Fling& f : flings) {
        SCOPED_TRACE(f.speed);
        Put(f.start);
        Swipe(f.speed, 0.1f);
        const auto [lo, hi] = Settle();
        EXPECT_EQ(y(), f.end);
        EXPECT_GE(lo, -scroll->maxOverscroll);
        EXPECT_LE(hi, kRange + scroll->maxOverscroll);
    }
}

TEST_F(MapScrollTest, ContentMovedByTheMapStopsAFling) {
    Put(10000);
    Swipe(3000, 0.3f);
    scroll->EndDrag();
    scroll->Step(kDt);
    // A position set from outside must cancel the remaining speed, or the fling would carry on
    // from 20000. Settle then ends a drag that is already over, which must not revive it.
    Put(20000);
    Settle();
    EXPECT_EQ(y(), 20000);
}

// With the real map: the scroll stays between level 18 and level 50 of the
// level-50 map, so the view never leaves the nodes that are shown.
TEST(MapScrollWithMap, ViewStaysBetweenFirstAndLastShownNode) {
    // There is no fixture here, so the store is opened and closed by hand. The inner block
    // destroys the rig and the scene before the store closes.
    Preferences::Open(":memory:");
    PublisherService::ResetForTests();
    {
        Scene scene;
        map_testing::MapRig rig(scene);
        auto* scroll = scene.CreateObject("List")->AddComponent<MapScroll>();
        scroll->content = rig.map->mapUIContent;
        scene.FlushAwake();
        rig.map->Construct(50);
        // Five seconds outlast the roll-in, which would otherwise move the content against the
        // drag.
        rig.Frames(kDt, 300);
        const float lastNodeY = rig.map->Node(50)->transform()->localPosition().y;
        const float firstNodeY = rig.map->Node(18)->transform()->localPosition().y;
        EXPECT_EQ(rig.contentY(), 32000);
        EXPECT_FLOAT_EQ(rig.map->mainCamera->transform()->position().y, lastNodeY);

        scroll->BeginDrag(0);
        scroll->Drag(5000);
        scene.Frame(kDt);
        EXPECT_GT(rig.contentY(), 32000);
        scroll->EndDrag();
        rig.Frames(kDt, 120);
        EXPECT_EQ(rig.contentY(), 32000);

        scroll->BeginDrag(0);
        // From 32000 this pull aims 8000 units past the first level, so the give has to hold it
        // back.
        scroll->Drag(-40000);
        scroll->EndDrag();
        // Holds the smallest content position, which is the highest point of the view, since the
        // camera rises as the content position falls.
        float highest = rig.contentY();
        for (int i = 0; i < 120; ++i) {
            scene.Frame(kDt);
            highest = std::min(highest, rig.contentY());
        }
        EXPECT_GT(highest, -4000);
        EXPECT_EQ(rig.contentY(), 0);
        EXPECT_FLOAT_EQ(rig.map->mainCamera->transform()->position().y, firstNodeY);
    }
    Preferences::Close();
}
