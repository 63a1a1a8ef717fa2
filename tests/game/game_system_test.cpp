/*
 * Drives the game's state machine through start-up, map, home, play and finish, and checks each
 * step by the state, the visible menus and a log of calls. FlowRig supplies the game system with
 * collaborators that write into that log and record the turns the maze was sent. Preferences have
 * to be open and hold the level before the first frame, because start-up hands that level to the
 * map. Most tests begin from the home state, which is reached by running start-up and then leaving
 * the map.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "storage/PrefKeys.h"
#include "support/FlowRig.h"
#include "support/Services.h"

using namespace engine;
using testing_support::CallLog;
using testing_support::Frames;

namespace {

// Expected results of Menus(), with start, game and finish as the first three flags. The fourth is
// off in all three states.
const std::vector<bool> kStartMenu{true, false, false, false};
const std::vector<bool> kGameMenu{false, true, false, false};
const std::vector<bool> kFinishMenu{false, false, true, false};

// Stores level 7 in an in-memory preference store, which is where the 7 in the expected
// "Map.Construct(7)" comes from.
struct GameSystemTest : ::testing::Test {
    void SetUp() override {
        Preferences::Open(":memory:");
        Preferences::WriteInt(keys::Level, 7);
        testing_support::ResetServices();
    }
    void TearDown() override { Preferences::Close(); }

    // Start-up, then the map's start-level action.
    static void StartUpAndPlay(Scene& scene, testing_support::FlowRig& rig) {
        // Despite the helper's name the state afterwards is home: play begins only with the first
        // HandleDelta. The log is cleared so that a test sees just its own calls.
        Frames(scene, 1 / 60.0f);
        rig.system->StartLevel();
        rig.log.clear();
    }

    Scene scene;
};

}  // namespace

TEST_F(GameSystemTest, StartUpPreparesTheLevelAndOpensTheMapOverIt) {
    testing_support::FlowRig rig(scene);
    Frames(scene, 1 / 60.0f);
    EXPECT_EQ(scene.targetFrameRate, 60);
    EXPECT_EQ(rig.system->GetGameState(), GameState::map);
    // The order matters: the level is prepared first, then paused, and only then is the map built
    // over it.
    EXPECT_EQ(rig.log, (CallLog{"Init(false)", "Map.Init", "Pause", "Map.Construct(7)"}));
    EXPECT_FALSE(rig.ui.ui->gameView->activeSelf()) << "the map replaces the start menu";
    EXPECT_TRUE(rig.ui.ui->mapView->activeSelf());
    EXPECT_TRUE(rig.ui.ui->settings1->activeSelf());
    EXPECT_FALSE(rig.ui.ui->settings2->activeSelf());
    EXPECT_TRUE(PublisherService::Overlays().banner);
    EXPECT_TRUE(LeaderboardService::IsSignedIn());
    EXPECT_EQ(GameSystem::Find(scene), rig.system);

    rig.log.clear();
    rig.system->StartLevel();
    EXPECT_EQ(rig.system->GetGameState(), GameState::home);
    // Leaving the map undoes the pause, so the level prepared at start-up runs on without a second
    // Init.
    EXPECT_EQ(rig.log, (CallLog{"Map.Hide", "Resume"}));
    EXPECT_TRUE(rig.ui.ui->gameView->activeSelf());
    EXPECT_FALSE(rig.ui.ui->mapView->activeSelf());
    EXPECT_EQ(rig.ui.Menus(), kStartMenu);
}

TEST_F(GameSystemTest, StartUpWithTheMapDisabledStaysOnTheStartMenu) {
    // The false disables the map. It is still initialised, but nothing is paused or constructed.
    testing_support::FlowRig rig(scene, false);
    Frames(scene, 1 / 60.0f);
    EXPECT_EQ(rig.system->GetGameState(), GameState::home);
    EXPECT_EQ(rig.log, (CallLog{"Init(false)", "Map.Init"}));
    EXPECT_TRUE(rig.ui.ui->gameView->activeSelf());
    EXPECT_EQ(rig.ui.Menus(), kStartMenu);
}

TEST_F(GameSystemTest, FirstDragEntersPlayAndAlreadyTurnsTheMaze) {
    testing_support::FlowRig rig(scene);
    StartUpAndPlay(scene, rig);
    // One delta does two things: it moves the state from home to game, and it is itself passed on
    // as the first turn, so no movement is lost.
    rig.system->HandleDelta(0.25f);
    EXPECT_EQ(rig.system->GetGameState(), GameState::game);
    EXPECT_EQ(rig.ui.Menus(), kGameMenu);
    EXPECT_FALSE(PublisherService::Overlays().crossPromotion);
    rig.system->HandleDelta(-0.5f);
    EXPECT_EQ(rig.gameMgr->turned, (std::vector<float>{0.25f, -0.5f}));
}

TEST_F(GameSystemTest, DeltaOnTheMapTurnsNothing) {
    testing_support::FlowRig rig(scene);
    Frames(scene, 1 / 60.0f);
    rig.system->HandleDelta(0.3f);
    EXPECT_EQ(rig.system->GetGameState(), GameState::map);
    EXPECT_EQ(rig.ui.Menus(), kStartMenu) << "no game menu behind the map";
    EXPECT_TRUE(rig.gameMgr->turned.empty()) << "the delta reached a paused level";
    // The call is still logged, so the delta did arrive and was held back from the maze because of
    // the state.
    EXPECT_EQ(rig.log.back(), "Delta");
}

TEST_F(GameSystemTest, FinishMenuIsShownOnce) {
    testing_support::FlowRig rig(scene);
    StartUpAndPlay(scene, rig);
    rig.system->HandleDelta(0.1f);
    rig.system->FinishGame(false);
    EXPECT_EQ(rig.system->GetGameState(), GameState::finish);
    EXPECT_EQ(rig.ui.Menus(), kFinishMenu);
    // A second call would switch the menus again.
    rig.ui.ui->gameMenu->SetActive(true);
    // If this call ran the menu switch again, it would turn off the game menu that was just
    // switched on by hand.
    rig.system->FinishGame(true);
    EXPECT_EQ(rig.system->GetGameState(), GameState::finish);
    EXPECT_TRUE(rig.ui.ui->gameMenu->activeSelf());
    rig.system->HandleDelta(0.1f);
    EXPECT_EQ(rig.system->GetGameState(), GameState::finish) << "no return to play by a drag";
}

TEST_F(GameSystemTest, InitGameFromFinishPreparesTheNextLevel) {
    for (bool isContinue : {true, false}) {
        // Each round needs its own scene, because start-up can be observed only on a fresh rig.
        Scene fresh;
        testing_support::FlowRig rig(fresh);
        StartUpAndPlay(fresh, rig);
        rig.system->HandleDelta(0.1f);
        rig.system->FinishGame(false);
        // Swaps the settings buttons first, so the checks below show that InitGame puts them back.
        rig.ui.ui->ToggleSettingsButton(2);
        rig.log.clear();
        rig.system->InitGame(isContinue);
        EXPECT_EQ(rig.system->GetGameState(), GameState::home);
        EXPECT_EQ(rig.log, (CallLog{isContinue ? "Init(true)" : "Init(false)"}));
        EXPECT_EQ(rig.ui.Menus(), kStartMenu);
        EXPECT_TRUE(rig.ui.ui->settings1->activeSelf());
        EXPECT_FALSE(rig.ui.ui->settings2->activeSelf());
    }
}

TEST_F(GameSystemTest, MapOpensFromAnyStateAndPausesFirst) {
    testing_support::FlowRig rig(scene);
    StartUpAndPlay(scene, rig);
    rig.system->HandleDelta(0.1f);
    rig.log.clear();
    rig.system->InitMap();
    EXPECT_EQ(rig.system->GetGameState(), GameState::map);
    // Opened from play, the map again pauses the level before it is built, and Map.Init is not
    // repeated.
    EXPECT_EQ(rig.log, (CallLog{"Pause", "Map.Construct(7)"}));
    rig.system->HandleDelta(0.1f);
    // The single entry is the drag made before the map opened. Clearing the log does not clear the
    // recorded turns.
    EXPECT_EQ(rig.gameMgr->turned.size(), 1u);
}
