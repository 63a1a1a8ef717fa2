/*
 * Checks the buttons that open and close the map, from pointer events through the game system to
 * the map's state. FlowRig supplies the game system and a log of calls; where the real map
 * matters, MapRig's map is wired into it. Clicks are sent straight to the engine Button on the
 * same object as the component under test.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "progression/MapButton.h"
#include "progression/MapRig.h"
#include "progression/StartLevelButton.h"
#include "support/FlowRig.h"
#include "support/Services.h"

using namespace engine;
using map_testing::MapRig;

namespace {

struct MapButtonsTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        testing_support::ResetServices();
    }
    void TearDown() override { Preferences::Close(); }

    // The component goes onto a scene object together with the Button that ButtonOf later looks
    // up.
    template <class T>
    T* MakeButton(const char* name) {
        return testing_support::MakeButton<T>(scene, name);
    }
    static Button* ButtonOf(Component* c) { return c->gameObject()->GetComponent<Button>(); }

    Scene scene;
};

}  // namespace

TEST_F(MapButtonsTest, StartUpOpensTheRealMapAndTheStartButtonClosesIt) {
    testing_support::FlowRig flow(scene);
    MapRig rig(scene);
    // Both directions must be linked before the first frame, because that frame already opens the
    // map.
    flow.system->mapFeature = rig.map;
    rig.map->gameSystem = flow.system;
    auto* start = MakeButton<StartLevelButton>("Start");
    start->mapFeature = rig.map;

    scene.Frame(1.0f / 60);
    EXPECT_TRUE(rig.map->IsEnabled());
    EXPECT_TRUE(rig.map->mapButton->activeSelf());
    EXPECT_EQ(flow.system->GetGameState(), GameState::map);
    ASSERT_TRUE(rig.map->isActive());
    EXPECT_EQ(rig.map->cur(), 1);

    // The plate is grey only while the finger is on the button.
    MapComponent* node = rig.map->Node(1);
    const Rgba white{1, 1, 1, 1};
    ButtonOf(start)->PointerDown();
    EXPECT_EQ(MapRig::RendererColor(node->unlockedBackground), MapComponent::kGreyPlate);
    ButtonOf(start)->PointerUp();
    EXPECT_EQ(MapRig::RendererColor(node->unlockedBackground), white);

    // Closing must return every node to its pool as well as change the state, or later openings
    // would run short.
    ButtonOf(start)->Click();
    EXPECT_EQ(flow.system->GetGameState(), GameState::home);
    EXPECT_FALSE(rig.map->isActive());
    EXPECT_EQ(rig.usedNodes(), 0);
    EXPECT_EQ(flow.log.back(), "Resume");
}

TEST_F(MapButtonsTest, MapButtonOpensTheMapAtTheStoredLevel) {
    testing_support::FlowRig flow(scene);
    auto* button = MakeButton<MapButton>("Map");
    button->gameSystem = flow.system;
    scene.Frame(1.0f / 60);
    // Leaves the map opened by the first frame, so that the click has a change to make. The log is
    // cleared afterwards to keep only the calls caused by the click.
    flow.system->StartLevel();
    flow.log.clear();
    ButtonOf(button)->Click();
    EXPECT_EQ(flow.system->GetGameState(), GameState::map);
    // The order matters: the game is paused before the map is built.
    const testing_support::CallLog expected{"Pause", "Map.Construct(1)"};
    EXPECT_EQ(flow.log, expected);
}

TEST_F(MapButtonsTest, HighlightBeforeTheMapIsBuiltDoesNothing) {
    MapRig rig(scene);
    // No nodes exist yet, so there is no current node to colour; the call must return without
    // touching one.
    rig.map->HighlightLevel(true);
    rig.map->Construct(3);
    rig.map->HighlightLevel(true);
    EXPECT_EQ(MapRig::RendererColor(rig.map->Node(3)->unlockedBackground),
              MapComponent::kGreyPlate);
    // The highlight is limited to the current level's plate; its neighbour stays white.
    EXPECT_EQ(MapRig::RendererColor(rig.map->Node(2)->unlockedBackground), (Rgba{1, 1, 1, 1}));
}
