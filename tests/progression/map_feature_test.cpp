/*
 * Checks the state of the map right after Construct, without running frames: which node shape each
 * level gets, how many nodes are taken from the pools, where they sit and how they are coloured.
 * Nodes are pooled and reused between openings, so several tests call Construct repeatedly on one
 * rig to prove that nothing of the earlier map remains. Expected values are computed from the
 * level number wherever a formula exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameMgr.h"
#include "progression/MapRig.h"

using namespace engine;
using map_testing::MapRig;

namespace {

struct MapFeatureTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        // With no cohort name given, the map uses the old material and lighting; the last test
        // depends on this default.
        PublisherService::ResetForTests();
    }
    void TearDown() override { Preferences::Close(); }

    Scene scene;
};

// Shape letter of a built node: c circle, B boss circle, s, h, t.
char ShapeLetter(const MapRig& rig, const MapComponent* node) {
    const char letters[] = "csht";
    const int pool = rig.PoolOf(node);
    if (pool < 0) return '?';
    if (pool == 0 && node->maze->transform()->localScale() == Vec3(1.5f, 1, 1.5f)) return 'B';
    return letters[pool];
}

// Both ends are included, and the levels must lie within the map that is currently built.
std::string Shapes(const MapRig& rig, int fromLevel, int toLevel) {
    std::string s;
    for (int L = fromLevel; L <= toLevel; ++L) s += ShapeLetter(rig, rig.map->Node(L));
    return s;
}

}  // namespace

TEST_F(MapFeatureTest, NodeShapesFollowTheLevelAndBossCirclesAreScaled) {
    MapRig rig(scene);
    // From level 21 on the shapes repeat in blocks of ten, each ending in a boss; the first twenty
    // levels have their own sequence.
    const std::string block = "stcthstctB";
    rig.map->Construct(30);  // levels 1 to 38
    EXPECT_EQ(Shapes(rig, 1, 30), "ccsccccccBstcccstctB" + block);
    rig.map->Construct(60);  // levels 23 to 68, reusing the earlier nodes
    EXPECT_EQ(Shapes(rig, 31, 60), block + block + block);
    // Levels 40, 50 and 60 are bosses. All three parts have to be scaled, or the plates would not
    // fit the maze.
    for (int L : {10, 20, 30})
        for (SceneObject* o :
             {rig.map->Node(L + 30)->maze, rig.map->Node(L + 30)->unlockedBackground,
              rig.map->Node(L + 30)->lockedBackground})
            EXPECT_EQ(o->transform()->localScale(), Vec3(1.5f, 1, 1.5f)) << L + 30;
    // A circle that was a boss node before is back to normal size.
    for (int L = 23; L <= 68; ++L)
        if (ShapeLetter(rig, rig.map->Node(L)) == 'c') {
            // Scale survives a trip through the pool, so each opening must set it for plain
            // circles too.
            EXPECT_EQ(rig.map->Node(L)->lockedBackground->transform()->localScale(), Vec3(1)) << L;
        }
}

// Counts every opening up to level 500 by brute force. An opening spans 37 levels before the
// current one to 8 after it, 46 nodes at most. The comparison is exact, so a pool constant that is
// too large fails as well.
TEST_F(MapFeatureTest, PoolSizesCoverEveryOpening) {
    int most[4] = {};
    for (int level = 1; level <= 500; ++level) {
        int count[4] = {};
        for (int L = std::max(1, level - 37); L <= level + 8; ++L)
            ++count[static_cast<int>(MapFeature::ShapeOfLevel(L))];
        for (int i = 0; i < 4; ++i) most[i] = std::max(most[i], count[i]);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(most[i], MapFeature::kNodesNeeded[i]) << i;

    // These sizes add up to 55, more than the 46 nodes of one opening, because the shapes peak at
    // different levels.
    MapRig rig(scene, {21, 10, 5, 19});
    for (int level : {1, 17, 23, 50, 101, 205}) {
        // There is no Hide in between: Construct has to give back the old nodes before taking new
        // ones, or the tight pools would leave holes.
        rig.map->Construct(level);
        for (int L = rig.map->from(); L <= rig.map->to(); ++L)
            EXPECT_NE(rig.map->Node(L), nullptr) << level << ":" << L;
    }
}

// from and to bound the nodes that are built, fromDisp and toDisp the narrower range that can be
// scrolled to. The height is 1000 per level step plus 2688: for level 50, (50 - 18) * 1000 + 2688
// = 34688. firstStepY lies up to twenty levels short of the end, 32000 - 20000 = 12000.
struct RangeCase {
    int level, from, to, fromDisp, toDisp;
    float contentHeight, firstStepY;
};

TEST_F(MapFeatureTest, RangesContentHeightAndNodePlacement) {
    const RangeCase cases[] = {
        {1, 1, 9, 1, 1, 2688, 0},
        {50, 13, 58, 18, 50, 34688, 12000},
        {101, 64, 109, 69, 101, 34688, 12000},
    };
    MapRig rig(scene);
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.level);
        rig.map->Construct(c.level);
        EXPECT_EQ(rig.map->from(), c.from);
        EXPECT_EQ(rig.map->to(), c.to);
        EXPECT_EQ(rig.map->fromDisp(), c.fromDisp);
        EXPECT_EQ(rig.map->toDisp(), c.toDisp);
        EXPECT_EQ(rig.contentHeight(), c.contentHeight);
        // The roll-in has already put the content at its first step.
        EXPECT_EQ(rig.contentY(), c.firstStepY);
        ASSERT_EQ(rig.map->parts.size(), static_cast<size_t>(c.to - c.from + 1));
        EXPECT_EQ(rig.usedNodes(), c.to - c.from + 1);
        for (int L = c.from; L <= c.to; ++L) {
            const Vec3 p = rig.map->Node(L)->transform()->localPosition();
            // Odd levels stand on the left, even ones on the right.
            EXPECT_FLOAT_EQ(p.x, L % 2 == 1 ? -0.63f : 0.63f) << L;
            // The first level of the scroll range is at height 0 and later ones go down: with
            // fromDisp 18, level 13 is at 17.5 and level 50 at -112.
            EXPECT_FLOAT_EQ(p.y, (c.fromDisp - L) * 3.5f) << L;
        }
    }
}

TEST_F(MapFeatureTest, NodesShowTickOrNumberConnectorAndZoneColour) {
    MapRig rig(scene);
    rig.map->Construct(101);
    for (int L = rig.map->from(); L <= rig.map->to(); ++L) {
        SCOPED_TRACE(L);
        MapComponent* node = rig.map->Node(L);
        const bool passed = L < 101;
        EXPECT_EQ(node->completeIcon->activeSelf(), passed);
        EXPECT_EQ(node->unlockedBackground->activeSelf(), passed);
        EXPECT_EQ(node->lockedBackground->activeSelf(), !passed);
        EXPECT_EQ(node->text->gameObject()->activeSelf(), !passed);
        EXPECT_FALSE(node->highlight->activeSelf());
        if (!passed) {
            // Numbers count down from 100 within each hundred levels: level 101 shows 100 and
            // level 109 shows 92.
            EXPECT_EQ(node->text->text, std::to_string(100 - (L - 1) % 100));
        }
        // Level 99 is full but level 100 is still empty, because the roll-in fills the connector
        // into the current level later.
        EXPECT_EQ(node->gaugeProgress->fillAmount, L + 1 < 101 ? 1.0f : 0.0f);
        // The gauge is turned by a negative angle, -64.4 or -114.2 degrees, which reads back in
        // the range 0 to 360.
        EXPECT_NEAR(node->gauge->transform()->localEulerAngles().z,
                    L % 2 ? 360 - 64.4f : 360 - 114.2f, 1e-3);
        // Five levels share a zone and six zones repeat: level 101 gives 100 / 5 = 20, and 20 mod
        // 6 is row 2.
        const Rgba zone = GameMgr::mapColors[((L - 1) / 5) % 6][0];
        EXPECT_EQ(MapRig::RendererColor(node->maze), zone);
        EXPECT_EQ(node->text->color, zone);
        EXPECT_EQ(rig.map->Node(L)->completeIcon->GetComponent<Image>()->color, zone);
    }
    EXPECT_EQ(rig.map->Node(101)->text->text, "100");
    EXPECT_EQ(rig.map->Node(102)->text->text, "99");
    EXPECT_EQ(rig.map->Node(109)->text->text, "92");
}

TEST_F(MapFeatureTest, NewStyleCohortUsesTheNewMaterialAndLighting) {
    PublisherService::ResetForTests("A New Style B");
    MapRig rig(scene);
    rig.map->Construct(7);
    MapComponent* node = rig.map->Node(7);
    EXPECT_EQ(node->maze->GetComponent<MeshRenderer>()->material()->name, "new");
    // Level 7 is in row 1 for both styles; only the column differs, 4 for the new style and 0 for
    // the old.
    EXPECT_EQ(MapRig::RendererColor(node->maze), GameMgr::mapColors[1][4]);
    EXPECT_EQ(scene.renderSettings.shadowDistance, 100);
    EXPECT_NEAR(rig.map->mainLight->transform()->localEulerAngles().x, 10, 1e-3);

    PublisherService::ResetForTests();
    // Going back to the default cohort must undo everything. Scene lighting and pooled nodes
    // outlive the first map, so the old style has to be set explicitly.
    rig.map->Construct(7);
    EXPECT_EQ(scene.renderSettings.shadowDistance, 0);
    EXPECT_NEAR(rig.map->mainLight->transform()->localEulerAngles().x, 50, 1e-3);
    EXPECT_EQ(rig.map->Node(7)->maze->GetComponent<MeshRenderer>()->material()->name, "old");
    EXPECT_EQ(MapRig::RendererColor(rig.map->Node(7)->maze), GameMgr::mapColors[1][0]);
}
