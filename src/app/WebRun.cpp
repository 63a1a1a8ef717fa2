#ifdef __EMSCRIPTEN__
#include "app/WebRun.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/GameWindow.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "meta/StartLevelButton.h"

namespace {

// Lives as long as the page: the browser keeps calling it after main returns.
GameWindow* g_game = nullptr;
std::string g_state;

void OneFrame() {
    if (!g_game->Frame()) emscripten_cancel_main_loop();
}

const char* StateName(GameState s) {
    switch (s) {
        case GameState::home:
            return "home";
        case GameState::game:
            return "game";
        case GameState::finish:
            return "finish";
        case GameState::map:
            return "map";
    }
    return "?";
}

// Centre of the map's start button in framebuffer pixels (y up), or (-1,-1).
engine::Vec2 StartButtonPoint() {
    auto* start = g_game->scene().FindObjectOfType<StartLevelButton>();
    if (!start) return {-1, -1};
    auto* rt = start->gameObject()->GetComponent<engine::RectTransform>();
    return rt ? rt->LocalToScreen(rt->rect().center()) : engine::Vec2(-1, -1);
}

}  // namespace

int RunBrowser(const Options& o) {
    g_game = new GameWindow();
    if (int status = g_game->Open(o, false)) return status;
    EM_ASM(if (Module.onGameReady) Module.onGameReady(););
    emscripten_set_main_loop(OneFrame, 0, false);
    return 0;
}

// The page's view of the game, as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* maze_state() {
    GameSession& s = g_game->session();
    GameSystem* system = s.gameSystem();
    GameMgr* mgr = s.gameMgr();
    LevelMgr* levels = s.levelMgr();
    const Maze* maze = mgr ? mgr->CurrentMaze() : nullptr;
    const engine::Vec2 start = StartButtonPoint();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"state\":\"%s\",\"level\":%d,\"bestScore\":%lld,\"rotation\":%.3f,"
                  "\"start\":[%.1f,%.1f],\"size\":[%d,%d],\"time\":%.3f}",
                  system ? StateName(system->GetGameState()) : "none",
                  levels ? levels->GetLevel() : 0,
                  levels ? static_cast<long long>(levels->GetBestScore()) : 0LL,
                  maze ? maze->currentRotation() : 0.0f, start.x, start.y, g_game->target().width(),
                  g_game->target().height(), g_game->clock().time());
    g_state = buf;
    return g_state.c_str();
}

// Hands the turning to the solver (1) or back to the player (0).
extern "C" EMSCRIPTEN_KEEPALIVE void maze_autoplay(int on) { g_game->SetAutoplay(on != 0); }

// Stores an int as the game would (a test sets up a level this way, then reloads).
extern "C" EMSCRIPTEN_KEEPALIVE void maze_write_int(const char* key, int value) {
    engine::Preferences::WriteInt(key, value);
}

#endif
