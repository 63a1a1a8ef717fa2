/*
 * Drives the whole map feature through MapRig with hand-stepped frames and checks what a player
 * sees after an opening: the roll-in, the connector fill, the marble drop, and the camera and
 * colours that follow the content. Construct places the nodes and the content's start position at
 * once, and scene frames then play the rest in order. One level is 1000 units of content and 3.5
 * units of camera travel, so most expected numbers follow from a level difference. Preferences,
 * the publisher service and the MapFeature colours are shared static state; the fixture resets the
 * first two around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "progression/MapRig.h"

using namespace engine;
using map_testing::MapRig;

namespace {

// Fixed step, so that durations can be checked by counting frames; time tolerances below are
// multiples of it.
constexpr float kDt = 1.0f / 60;

struct MapAppearTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        PublisherService::ResetForTests();
    }
    void TearDown() override { Preferences::Close(); }

    Scene scene;
};

// Straight-line distance over all four channels, alpha included. The colour glide is specified in
// this measure, so a per-channel difference would not show a constant speed.
float Distance(const Rgba& a, const Rgba& b) {
    const float d[4] = {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
}

// One active child is enough; the marbles' parent being active does not count.
bool AnyMarbleActive(const MapRig& rig) {
    for (Transform* m : rig.map->marbles->transform()->children())
        if (m->gameObject()->activeSelf()) return true;
    return false;
}

// Checks the parent at the node and each child at its own offset. The layout depends only on the
// child index: x starts at -0.25 and grows by 1/52, so marble 13 sits at x = 0, while y waves
// between -1/3 and 1/3.
void ExpectMarblesDroppedOn(const MapRig& rig, const MapComponent* node) {
    const Transform* marbles = rig.map->marbles->transform();
    EXPECT_EQ(marbles->localPosition(), node->transform()->localPosition());
    for (int k = 0; k < marbles->childCount(); ++k) {
        const Transform* m = marbles->GetChild(k);
        EXPECT_TRUE(m->gameObject()->activeSelf()) << k;
        EXPECT_NEAR(m->localPosition().x, k / 52.0f - 0.25f, 1e-6) << k;
        EXPECT_NEAR(m->localPosition().y, std::sin(static_cast<float>(k)) / 3, 1e-6) << k;
        EXPECT_FLOAT_EQ(m->localPosition().z, -0.1f);
    }
}

}  // namespace

TEST_F(MapAppearTest, LevelFiftyRollsTwentyStepsThenFillsConnectorAndDropsMarbles) {
    MapRig rig(scene);
    rig.map->Construct(50);
    MapComponent* previous = rig.map->Node(49);
    MapComponent* current = rig.map->Node(50);
    EXPECT_EQ(previous->gaugeProgress->fillAmount, 0);

    // Frames spent in each one-level step, levels 31 to 50.
    std::vector<int> framesPerStep(20, 0);
    // Construct has already moved the content to its first step, 12000 for level 50, before a
    // frame has run.
    float lastY = rig.contentY();
    int frames = 0;
    // The frame limit keeps a stalled roll-in from hanging the test.
    while (rig.contentY() < 32000 && frames < 1000) {
        // Content at 12000 to 12999 is step 0 (towards level 31) and 31000 to 31999 is step 19.
        // The loop ends at 32000, so the index stays inside the vector; the assertion covers the
        // low side.
        const int step = static_cast<int>(rig.contentY() / 1000) - 12;
        ASSERT_GE(step, 0);
        ++framesPerStep[step];
        EXPECT_FALSE(AnyMarbleActive(rig));
        EXPECT_EQ(previous->gaugeProgress->fillAmount, 0);
        scene.Frame(kDt);
        ++frames;
        EXPECT_GE(rig.contentY(), lastY);
        lastY = rig.contentY();
    }
    for (int i = 31; i <= 50; ++i) {
        // Steps slow down towards the end: level 31 takes 0.2 / 20 + 0.1 = 0.11 s and level 50
        // takes 0.2 / 1 + 0.1 = 0.3 s.
        const float lt = 0.2f / (50 - i + 1) + 0.1f;
        EXPECT_NEAR(framesPerStep[i - 31] * kDt, lt, kDt + 1e-4) << i;
    }
    // 2.72 is the sum of the twenty step times, 20 * 0.1 + 0.2 * (1 + 1/2 + ... + 1/20). Every
    // step may be off by one frame, hence the wide tolerance.
    EXPECT_NEAR(frames * kDt, 2.72f, 20 * kDt);
    EXPECT_EQ(rig.contentY(), 32000);

    // The connector of level 49 fills in about a quarter of a second.
    float lastFill = previous->gaugeProgress->fillAmount;
    int fillFrames = 0;
    // The fill may only begin after the content has arrived, and the marbles must wait for the
    // fill in turn.
    while (previous->gaugeProgress->fillAmount < 1 && fillFrames < 100) {
        EXPECT_FALSE(AnyMarbleActive(rig));
        scene.Frame(kDt);
        ++fillFrames;
        EXPECT_GE(previous->gaugeProgress->fillAmount, lastFill);
        lastFill = previous->gaugeProgress->fillAmount;
    }
    EXPECT_NEAR(fillFrames * kDt, 0.25f, 2 * kDt);
    // Only the connector leading into the current level is animated: the one before it was full
    // from the start, and the current node's own stays empty.
    EXPECT_EQ(rig.map->Node(48)->gaugeProgress->fillAmount, 1);
    EXPECT_EQ(current->gaugeProgress->fillAmount, 0);

    // No frame runs between the full connector and this check, so the drop has to happen in the
    // frame that completes the fill.
    ExpectMarblesDroppedOn(rig, current);
    EXPECT_TRUE(rig.map->blow->activeSelf());
    EXPECT_EQ(rig.map->blow->transform()->localPosition(), current->transform()->localPosition());
    EXPECT_TRUE(current->highlight->activeSelf());
    EXPECT_TRUE(current->unlockedBackground->activeSelf());
    EXPECT_FALSE(current->lockedBackground->activeSelf());
    EXPECT_FALSE(previous->highlight->activeSelf());

    // The blow object outlives the drop by about 1.5 s: still on after 85 frames (1.42 s), off
    // after 95 (1.58 s).
    rig.Frames(kDt, 85);
    EXPECT_TRUE(rig.map->blow->activeSelf());
    rig.Frames(kDt, 10);
    EXPECT_FALSE(rig.map->blow->activeSelf());
    EXPECT_EQ(rig.contentY(), 32000);
}

// With no earlier level there is nothing to roll through or fill, so the drop must come from
// Construct itself, before any frame.
TEST_F(MapAppearTest, LevelOneHasNoStepsNoFillAndDropsMarblesAtOnce) {
    MapRig rig(scene);
    rig.map->Construct(1);
    EXPECT_EQ(rig.contentY(), 0);
    ExpectMarblesDroppedOn(rig, rig.map->Node(1));
    EXPECT_TRUE(rig.map->blow->activeSelf());
    EXPECT_TRUE(rig.map->Node(1)->highlight->activeSelf());
    rig.Frames(kDt, 30);
    for (int L = 1; L <= 9; ++L) EXPECT_EQ(rig.map->Node(L)->gaugeProgress->fillAmount, 0) << L;
}

TEST_F(MapAppearTest, LevelTwoStepsOnceAndFillsTheFirstConnector) {
    MapRig rig(scene);
    rig.map->Construct(2);
    EXPECT_EQ(rig.contentY(), 0);
    // Nine frames are 0.15 s, half of the single 0.3 s step, so the content is halfway.
    rig.Frames(kDt, 9);
    EXPECT_NEAR(rig.contentY(), 500, 1);
    rig.Frames(kDt, 10);  // the 0.3 s step is over
    EXPECT_EQ(rig.contentY(), 1000);
    EXPECT_LT(rig.map->Node(1)->gaugeProgress->fillAmount, 1);
    // 35 frames in total, 0.58 s, cover the 0.3 s step and the 0.25 s fill.
    rig.Frames(kDt, 16);
    EXPECT_EQ(rig.map->Node(1)->gaugeProgress->fillAmount, 1);
    ExpectMarblesDroppedOn(rig, rig.map->Node(2));
}

TEST_F(MapAppearTest, CameraFollowsContentAndColoursGlideToTheNextZone) {
    MapRig rig(scene);
    rig.map->Construct(50);
    rig.Frames(kDt, 300);  // roll-in over
    // View at level 50: zone row ((50 - 1) / 5) mod 6 = 3, reached at once.
    EXPECT_EQ(MapFeature::mazeColor, GameMgr::mapColors[3][4]);
    EXPECT_EQ(MapFeature::skyboxColor, GameMgr::mapColors[3][3]);
    EXPECT_EQ(MapFeature::backgroundColor, GameMgr::mapColors[3][1]);
    EXPECT_EQ(rig.map->skybox->GetColor("_Color2"), GameMgr::mapColors[3][3]);
    EXPECT_EQ(MapRig::RendererColor(rig.map->background), GameMgr::mapColors[3][1]);
    // Level 50 is 32 levels below level 18, the first one in the scroll range: 32 * 3.5 = 112.
    EXPECT_NEAR(rig.map->mainCamera->transform()->position().y, -112, 1e-3);

    // Five levels back: camera 17.5 units up, zone row 2.
    rig.content()->SetLocalPosition({0, 27000, 0});
    const float dt = 0.05f;
    scene.Frame(dt);
    const Vec3 cam = rig.map->mainCamera->transform()->position();
    EXPECT_NEAR(cam.y, -94.5f, 1e-3);
    EXPECT_EQ(cam.x, 50);
    EXPECT_EQ(cam.z, -10);
    EXPECT_EQ(MapFeature::targetMazeColor, GameMgr::mapColors[2][4]);
    EXPECT_EQ(MapFeature::targetSkyboxColor, GameMgr::mapColors[2][3]);
    EXPECT_EQ(MapFeature::targetBackgroundColor, GameMgr::mapColors[2][1]);

    const float start = Distance(GameMgr::mapColors[3][3], GameMgr::mapColors[2][3]);
    // Guards the test itself: the two colours must be far enough apart for the glide to last
    // several frames.
    ASSERT_GT(start, 4 * dt);
    // One frame moves the colour by dt, a speed of one unit of colour distance per second.
    EXPECT_NEAR(Distance(MapFeature::skyboxColor, GameMgr::mapColors[3][3]), dt, 1e-4);
    int frames = 1;
    // Exits on exact equality, so the glide has to land on the target and not merely approach it.
    while (MapFeature::skyboxColor != GameMgr::mapColors[2][3] && frames < 1000) {
        const float before = Distance(MapFeature::skyboxColor, GameMgr::mapColors[2][3]);
        scene.Frame(dt);
        ++frames;
        const float after = Distance(MapFeature::skyboxColor, GameMgr::mapColors[2][3]);
        // The last step is shortened to the distance left, so the colour cannot overshoot.
        EXPECT_NEAR(before - after, std::min(before, dt), 1e-4);
        EXPECT_EQ(rig.map->skybox->GetColor("_Color2"), MapFeature::skyboxColor);
        EXPECT_EQ(MapRig::RendererColor(rig.map->background), MapFeature::backgroundColor);
    }
    EXPECT_NEAR(frames, start / dt, 1.0);

    // Every opening snaps to its zone again.
    rig.map->Construct(7);
    // Level 7 itself is in row 1, but the roll-in starts further up among levels 1 to 5, and the
    // snap uses the level in view.
    EXPECT_EQ(MapFeature::skyboxColor, GameMgr::mapColors[0][3]);
    EXPECT_EQ(MapFeature::mazeColor, GameMgr::mapColors[0][4]);
}

TEST_F(MapAppearTest, ViewFarAboveTheFirstLevelStillNamesAZone) {
    MapRig rig(scene);
    rig.map->Construct(1);
    rig.content()->SetLocalPosition({0, -10000, 0});
    // The C++ remainder of -2 by 6 is -2, which would index before the table, so the row must be
    // wrapped to a non-negative one. Only the target is checked, as the shown colour is still
    // gliding.
    scene.Frame(kDt);
    // Level -9 would be in zone -2, which wraps to row 4.
    EXPECT_EQ(MapFeature::targetMazeColor, GameMgr::mapColors[4][4]);
}

TEST_F(MapAppearTest, HideReturnsEverythingAndStopsTheRollIn) {
    MapRig rig(scene);
    rig.map->Construct(1);
    ASSERT_TRUE(rig.map->blow->activeSelf());
    rig.map->Hide();
    EXPECT_FALSE(rig.map->blow->activeSelf());

    rig.map->Construct(50);
    rig.Frames(kDt, 10);
    rig.map->Hide();
    EXPECT_FALSE(rig.map->isActive());
    EXPECT_TRUE(rig.map->parts.empty());
    EXPECT_EQ(rig.usedNodes(), 0);
    for (Pool* p : rig.pools)
        for (IPoolable* n : p->available) EXPECT_FALSE(n->gameObject()->activeSelf());
    EXPECT_FALSE(AnyMarbleActive(rig));
    const float y = rig.contentY();
    const Vec3 cam = rig.map->mainCamera->transform()->position();
    // Moves the content by hand after Hide: a roll-in still alive would pull it away from 5000,
    // and a camera still following would leave its old place.
    rig.content()->SetLocalPosition({0, 5000, 0});
    rig.Frames(kDt, 200);
    EXPECT_EQ(rig.contentY(), 5000) << "was " << y;
    EXPECT_EQ(rig.map->mainCamera->transform()->position(), cam);
    EXPECT_FALSE(AnyMarbleActive(rig));
    EXPECT_FALSE(rig.map->blow->activeSelf());

    // Reopening during a roll-in starts afresh.
    rig.map->Construct(50);
    rig.Frames(kDt, 60);
    rig.map->Construct(20);
    // Levels 1 to 28, since the range is cut off at level 1; nodes left over from the level-50 map
    // would raise the count.
    EXPECT_EQ(rig.usedNodes(), 28);
    EXPECT_FALSE(AnyMarbleActive(rig));
    rig.Frames(kDt, 300);
    EXPECT_EQ(rig.contentY(), 19000);
    ExpectMarblesDroppedOn(rig, rig.map->Node(20));
}

TEST_F(MapAppearTest, DryPoolLeavesAHoleButTheMapStillWorks) {
    // Only the circle pool is short. The map spans levels 13 to 58, and levels 13, 14 and 15 are
    // circles already, so three nodes cannot last.
    MapRig rig(scene, {3, 46, 46, 46});
    rig.map->Construct(50);
    int circles = 0, holes = 0;
    for (MapComponent* n : rig.map->parts) {
        if (!n)
            ++holes;
        else if (rig.PoolOf(n) == 0)
            ++circles;
    }
    EXPECT_EQ(circles, 3);
    EXPECT_GT(holes, 0);
    EXPECT_EQ(rig.map->Node(50), nullptr);  // a boss circle
    // The current level has no node here, so highlighting has to cope with a null entry.
    rig.map->HighlightLevel(true);
    rig.Frames(kDt, 400);
    EXPECT_EQ(rig.contentY(), 32000);
    EXPECT_EQ(rig.map->Node(49)->gaugeProgress->fillAmount, 1);
}
