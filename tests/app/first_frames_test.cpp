// The first frames a player sees, drawn one by one as the window's own loop
// draws them: at start-up and after the developer panel reloads the scene,
// every drawn frame already shows the map, never the start menu (or the
// whole interface at once, as the scene is built) on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameWindow.h"
#include "assembly/GameScene.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "game/GameSystem.h"
#include "progression/SaveSettingsButton.h"
#include "storage/PrefKeys.h"
#include "support/Services.h"
#include "ui/UIMgr.h"

namespace {

bool Within(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// What the frame just drawn showed, in the words of a player looking at it.
std::string WhatWasDrawn(GameWindow& app) {
    GameSystem* system = app.session().gameSystem();
    if (!system) return "no game";
    auto* ui = static_cast<UIMgr*>(system->uiMgr);
    std::string seen;
    app.scene().ForEach<engine::Button>([&](engine::Button& b) {
        if (b.gameObject()->activeInHierarchy() && Within(b.gameObject(), ui->startMenu))
            seen += " start-menu button " + b.gameObject()->name;
    });
    if (ui->gameView->activeInHierarchy()) seen += " the game view";
    if (!ui->mapView->activeInHierarchy()) seen += " no map";
    if (system->GetGameState() != GameState::map) seen += " state not map";
    return seen.empty() ? "the map" : seen;
}

// Runs frames until `count` more have been drawn; each one drawn must be
// the map.
template <class NextFrame>
void ExpectDrawnFramesShowTheMap(GameWindow& app, int count, const char* when, NextFrame next) {
    const int first = app.drawnFrames();
    for (int guard = 0; app.drawnFrames() < first + count && guard < 120; ++guard) {
        const int before = app.drawnFrames();
        next();
        if (app.drawnFrames() != before) {
            EXPECT_EQ(WhatWasDrawn(app), "the map")
                << when << ": drawn frame " << app.drawnFrames() - first;
        }
    }
    EXPECT_EQ(app.drawnFrames(), first + count) << when << ": frames drawn";
}

TEST(FirstFrames, StartUpAndAReloadDrawTheMapFromTheirFirstFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt(keys::Level, 3);
    testing_support::ResetServices();
    RegisterGameScene();
    Options o;
    o.width = 540;
    o.height = 1170;
    o.mute = true;
    GameWindow app;
    if (app.Open(o, false) != 0) GTEST_SKIP() << "no offscreen GL";
    // The first frame comes at once after the window opens, as in a real
    // start: too soon for a whole game tick.
    app.RestartFrameClock();
    ExpectDrawnFramesShowTheMap(app, 5, "start-up", [&] {
        app.Frame();
        SDL_Delay(16);  // the display's pace
    });

    // The developer panel's Save reloads the scene at the end of a tick.
    auto* ui = static_cast<UIMgr*>(app.session().gameSystem()->uiMgr);
    ui->ShowSettings();
    app.Step(1.0f / 60, true);
    auto* save = app.scene().FindObjectOfType<SaveSettingsButton>();
    ASSERT_NE(save, nullptr);
    save->HandleClick();
    // Frames of one tick each: the reload comes at the end of the frame's
    // last tick, right before it is drawn.
    ExpectDrawnFramesShowTheMap(app, 5, "after the reload", [&] { app.Step(0.01f, true); });
    app.Close();
    engine::Preferences::Open(":memory:");
}

}  // namespace
