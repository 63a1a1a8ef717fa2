// A screen is one entry of the screens table: this file adds one of its own,
// and --show finds it, brings it up in the real game and lists its picture.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameSystem.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/PanelOpener.h"
#include "session/screens/ShownScreen.h"
#include "storage/StoredValues.h"
#include "support/Services.h"
#include "ui/UIMgr.h"

namespace {

constexpr float kFrame = 1.0f / 60;

int prepared = 0;

// Two seconds at most, as a player reaches it.
bool BringUp(PanelOpener& opener, GameSession& session) {
    session.Start();
    for (int i = 0; i < 120 && !opener.reached(); ++i) {
        opener.Step(session);
        session.Frame(kFrame);
    }
    return opener.reached();
}

const ShownScreen kThrowaway{
    .name = "throwaway",
    .prepare = [] { ++prepared; },
    .enter =
        [](ScreenReach& r) {
            r.ui.ShowSettings();
            return true;
        },
    .pictures = {{"throwaway-panel", 1.5f, "throwaway:7", "--cohort Follow"}},
};

}  // namespace

TEST(ShownScreens, AScreenRegisteredFromOneFileIsFoundShownAndListed) {
    EXPECT_FALSE(PanelOpener::Knows("throwaway"));
    RegisterShownScreen(kThrowaway);
    EXPECT_TRUE(PanelOpener::Knows("throwaway"));
    EXPECT_TRUE(PanelOpener::Knows("throwaway:7"));
    EXPECT_TRUE(ParseOptions({"--show", "throwaway"}).error.empty());
    EXPECT_NE(PanelOpener::PictureList().find("throwaway-panel 1.5 throwaway:7 --cohort Follow\n"),
              std::string::npos);

    engine::Preferences::Open(":memory:");
    testing_support::ResetServices();
    PanelOpener opener("throwaway:7");
    opener.Prepare();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(storage::StoredLevel(), 7) << "the level part is stored before the scene is built";
    GameSession session;
    ASSERT_TRUE(BringUp(opener, session));
    EXPECT_EQ(session.gameSystem()->GetGameState(), GameState::home) << "opened on the start menu";
    auto* ui = static_cast<UIMgr*>(session.gameSystem()->uiMgr);
    EXPECT_EQ(ui->touchActionsBlockers(), 1);
    EXPECT_TRUE(ui->settingsMenu->activeSelf());
    engine::Preferences::Close();
}

// The consent card is the one screen that leaves the publisher's consent
// question open; every other answers it, as a player would, to get past it.
TEST(ShownScreens, OnlyTheConsentScreenLeavesTheConsentCardUp) {
    for (const auto& [screen, cardUp] : {std::pair{"consent", true}, std::pair{"start", false}}) {
        SCOPED_TRACE(screen);
        engine::Preferences::Open(":memory:");
        testing_support::ResetServices();
        PanelOpener opener(screen);
        opener.Prepare();
        GameSession session;
        ASSERT_TRUE(BringUp(opener, session));
        session.Frame(kFrame);
        EXPECT_EQ(engine::PublisherService::Overlays().privacyBanner, cardUp);
        engine::Preferences::Close();
    }
}

// Every screen of the game has a picture in docs/screens/, drawn from the
// same table.
TEST(ShownScreens, EveryScreenOfTheGameHasAPicture) {
    for (const ShownScreen* s : ShownScreens()) {
        if (s->name == "throwaway") continue;
        EXPECT_FALSE(s->pictures.empty()) << s->name;
        for (const ShownScreen::Picture& p : s->pictures)
            EXPECT_TRUE(PanelOpener::Knows(p.show)) << p.file;
    }
}
