#ifdef __EMSCRIPTEN__
#include "app/WebRun.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StorageDurability.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "game/TouchListener.h"
#include "maze/Maze.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"
#include "progression/ProgressPanelV2.h"
#include "progression/SaveReplayButton.h"
#include "progression/StartLevelButton.h"
#include "storage/StoredValues.h"

namespace {

// Lives as long as the page: the browser keeps calling it after main returns.
GameWindow* g_game = nullptr;
Options g_options;
std::string g_state;
bool g_running = true;
// What the page's text box was last told: the field and its text.
const engine::InputField* g_shownField = nullptr;
std::string g_shownText;
// The page's safe-area insets in CSS pixels: top, right, bottom, left.
engine::ScreenInsets g_safeCss;
bool g_playBegun = false;
// The canvas holds at most this many device pixels a CSS pixel: a denser
// screen gets the browser's upscale, nearly free, where each canvas pixel
// costs the game (the interface, the stretched scene, the hand-over).
constexpr float kCanvasRatioCap = 2;
float g_canvasRatio = 0;

// The canvas at the density the drawing scale asks for, under the cap and
// the screen's own. SDL sizes the canvas with the ratio the page gives it
// (web/pixels.js) at each resize: a new one is applied through one.
void FollowCanvasRatio() {
    const double screen = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    g_game->SetTopFrameRatio(std::min(static_cast<float>(screen), kCanvasRatioCap));
    const float ratio = g_game->frameRatio();
    if (ratio == g_canvasRatio) return;
    g_canvasRatio = ratio;
    EM_ASM(
        {
            Module.canvasPixelRatio = $0;
            window.dispatchEvent(new Event('resize'));
        },
        ratio);
}

// The page keeps a hidden text box in step with the game's focused field, so
// that a phone opens its keyboard for it and its typing reaches the field.
void TellPageAboutTextField() {
    const engine::InputField* field = engine::InputField::focused();
    const std::string text = field ? field->text() : std::string();
    if (field == g_shownField && text == g_shownText) return;
    g_shownField = field;
    g_shownText = text;
    const bool numeric =
        field && field->contentType == engine::InputField::ContentType::IntegerNumber;
    EM_ASM(
        {
            if (Module.onTextField) Module.onTextField($0 > 0, UTF8ToString($1), $2 > 0);
        },
        field ? 1 : 0, text.c_str(), numeric ? 1 : 0);
}

// The insets in pixels of the frame the game draws, which need not be the
// page's CSS pixels (device pixel ratio, drawing scale).
void ApplySafeArea() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_game->window().sdl(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    const float kx = static_cast<float>(g_game->target().width()) / static_cast<float>(ww);
    const float ky = static_cast<float>(g_game->target().height()) / static_cast<float>(wh);
    engine::Screen::SetSafeInsets(
        {g_safeCss.top * ky, g_safeCss.right * kx, g_safeCss.bottom * ky, g_safeCss.left * kx});
}

// The page asks for storage that outlasts the browser's clean-ups once the
// player has begun to play: a page that only loaded has not earned it.
void TellPageWhenPlayBegins() {
    if (g_playBegun) return;
    GameSystem* system = g_game->session().gameSystem();
    if (!system || system->GetGameState() != GameState::game) return;
    g_playBegun = true;
    EM_ASM(if (Module.onPlayBegun) Module.onPlayBegun(););
}

void OneFrame() {
    // The page has no quit: Escape and the window's close only end a desktop
    // run. Only a frame count given as a flag ends the loop.
    FollowCanvasRatio();
    ApplySafeArea();
    const int drawn = g_game->drawnFrames();
    const bool more = g_game->Frame();
    // The loading card stays until there is a picture to show in its place.
    if (drawn == 0 && g_game->drawnFrames() > 0)
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    engine::Audio::Feed();
    TellPageAboutTextField();
    TellPageWhenPlayBegins();
    if (!more && g_options.frames >= 0 && g_running) {
        g_running = false;
        emscripten_cancel_main_loop();
    }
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

// The current level's node on the map: centre and plate radius in
// framebuffer pixels (y up), or (-1, -1, 0) when the map is closed.
engine::Vec3 MapNodeCircle() {
    auto* map = g_game->scene().FindObjectOfType<MapFeature>();
    const int index = map && map->isActive() ? map->cur() - map->from() : -1;
    engine::SceneObject* cam = g_game->scene().FindWithTag("MainCamera");
    if (index < 0 || index >= static_cast<int>(map->parts.size()) || !cam) return {-1, -1, 0};
    const MapComponent* node = map->parts[static_cast<size_t>(index)];
    const auto* camera = cam->GetComponent<engine::Camera>();
    const engine::Vec2 screen(engine::Screen::width(), engine::Screen::height());
    const engine::Vec3 at = node->transform()->position();
    const float plate =
        0.66f *
        (node->unlockedBackground ? node->unlockedBackground->transform()->localScale().x : 1.0f);
    const engine::Vec3 c = camera->WorldToScreenPoint(at, screen);
    const engine::Vec3 edge = camera->WorldToScreenPoint(at - engine::Vec3(0, plate, 0), screen);
    return {c.x, c.y, c.y - edge.y};
}

// Checkpoints of the progress bar that show their tick.
int TickedCheckpoints(const LevelMgr* levels) {
    const auto* panel =
        levels ? dynamic_cast<const ProgressPanelV2*>(levels->progressPanelV2) : nullptr;
    int ticked = 0;
    if (panel)
        for (const LevelCheckpoint* cp : panel->levelCheckpoints)
            ticked += cp->checkIcon && cp->checkIcon->gameObject()->activeInHierarchy();
    return ticked;
}

// The session's recording so far, offered to the player as a file.
void DownloadReplay() {
    const std::vector<std::uint8_t> bytes = g_game->RecordingBytes();
    EM_ASM(
        {
            const data = HEAPU8.slice($0, $0 + $1);
            const link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([data], {
                type:
                    'application/octet-stream'
            }));
            link.download = 'mazegame-' + Date.now() + '.replay';
            link.click();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        bytes.data(), bytes.size());
}

}  // namespace

int RunBrowser(const Options& o) {
    g_options = o;
    SaveReplayButton::onSave = DownloadReplay;
    g_game = new GameWindow();
    FollowCanvasRatio();
    if (int status = g_game->Open(o, false)) return status;
    EM_ASM(if (Module.onGameReady) Module.onGameReady(););
    emscripten_set_main_loop(OneFrame, 0, false);
    return 0;
}

// The session's recording so far, in base64 (tests take it off the page).
extern "C" EMSCRIPTEN_KEEPALIVE const char* maze_replay() {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static std::string text;
    const std::vector<std::uint8_t> bytes = g_game->RecordingBytes();
    text.clear();
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? bytes[i + k] : 0);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return text.c_str();
}

// The page's view of the game, as one JSON object. Sizes: the frame the game
// draws, the window in CSS pixels and its drawable in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* maze_state() {
    GameSession& s = g_game->session();
    GameSystem* system = s.gameSystem();
    GameMgr* mgr = s.gameMgr();
    LevelMgr* levels = s.levelMgr();
    const Maze* maze = mgr ? mgr->CurrentMaze() : nullptr;
    const engine::Vec2 start = StartButtonPoint();
    const engine::Vec3 node = MapNodeCircle();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(g_game->window().sdl(), &ww, &wh);
    SDL_GL_GetDrawableSize(g_game->window().sdl(), &dw, &dh);
    const engine::InputField* field = engine::InputField::focused();
    const TouchListener* touch = g_game->scene().FindObjectOfType<TouchListener>();
    char buf[900];
    std::snprintf(
        buf, sizeof buf,
        "{\"state\":\"%s\",\"level\":%d,\"bestScore\":%lld,\"score\":%lld,"
        "\"progress\":%d,\"rotation\":%.3f,"
        "\"start\":[%.1f,%.1f],\"size\":[%d,%d],\"window\":[%d,%d],"
        "\"drawable\":[%d,%d],\"time\":%.3f,\"frames\":%llu,\"running\":%s,"
        "\"textField\":%s,\"maze\":%d,\"inTransition\":%s,\"touches\":%d,"
        "\"dragging\":%s,\"ready\":%s,\"drawScale\":%.3f,\"fixedTime\":%.3f,"
        "\"drawn\":%d,\"node\":[%.1f,%.1f,%.1f],\"consent\":%s,\"ticked\":%d}",
        system ? StateName(system->GetGameState()) : "none", levels ? levels->GetLevel() : 0,
        levels ? static_cast<long long>(levels->GetBestScore()) : 0LL,
        levels ? static_cast<long long>(levels->GetScore()) : 0LL,
        levels ? levels->GetProgress() : 0, maze ? maze->currentRotation() : 0.0f, start.x, start.y,
        g_game->target().width(), g_game->target().height(), ww, wh, dw, dh, g_game->clock().time(),
        static_cast<unsigned long long>(g_game->clock().frameCount()), g_running ? "true" : "false",
        field ? "true" : "false", mgr ? mgr->curMaze() : -1,
        mgr && mgr->isInTransition() ? "true" : "false", engine::Input::touchCount(),
        touch && touch->isTouchDown() ? "true" : "false",
        touch && touch->ready() ? "true" : "false", g_game->drawShare(),
        g_game->clock().fixedTime(), g_game->drawnFrames(), node.x, node.y, node.z,
        engine::PublisherService::Overlays().privacyBanner ? "true" : "false",
        TickedCheckpoints(levels));
    g_state = buf;
    return g_state.c_str();
}

// The text fields on screen: centre in framebuffer pixels (y up), focus and
// text, as a JSON list (the test types into one through the page).
extern "C" EMSCRIPTEN_KEEPALIVE const char* maze_fields() {
    g_state = "[";
    g_game->scene().ForEach<engine::InputField>([](engine::InputField& f) {
        if (!f.gameObject()->activeInHierarchy()) return;
        auto* rt = f.gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) return;
        const engine::Vec2 c = rt->LocalToScreen(rt->rect().center());
        char head[96];
        std::snprintf(head, sizeof head, "%s{\"at\":[%.1f,%.1f],\"focused\":%s,\"text\":\"",
                      g_state.size() > 1 ? "," : "", c.x, c.y, f.isFocused() ? "true" : "false");
        g_state += head;
        for (const char ch : f.text()) {
            if (ch == '"' || ch == '\\') g_state += '\\';
            if (static_cast<unsigned char>(ch) >= 0x20) g_state += ch;
        }
        g_state += "\"}";
    });
    g_state += "]";
    return g_state.c_str();
}

// Hands the turning to the solver (1) or back to the player (0).
extern "C" EMSCRIPTEN_KEEPALIVE void maze_autoplay(int on) { g_game->SetAutoplay(on != 0); }

// Stores an int as the game would (a test sets up a level this way, then reloads).
extern "C" EMSCRIPTEN_KEEPALIVE void maze_write_int(const char* key, int value) {
    storage::StoreRawInt(key, value);
}

// The page's safe-area insets changed (CSS pixels): the interface keeps out
// of them from the next frame on.
extern "C" EMSCRIPTEN_KEEPALIVE void maze_safe_area(float top, float right, float bottom,
                                                    float left) {
    g_safeCss = {top, right, bottom, left};
}

// What became of the page's request for lasting storage (see
// StorageDurability::State), shown on the developer panel.
extern "C" EMSCRIPTEN_KEEPALIVE void maze_storage_durability(int state) {
    engine::StorageDurability::Set(static_cast<engine::StorageDurability::State>(state));
}

// Every button and every text on screen with its bounds in framebuffer
// pixels (y up), as a JSON list: the test checks that none lies under a notch.
extern "C" EMSCRIPTEN_KEEPALIVE const char* maze_widgets() {
    g_state = "[";
    auto add = [](const char* kind, engine::Component& c) {
        if (!c.gameObject()->activeInHierarchy()) return;
        auto* rt = c.gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) return;
        engine::Vec2 lo(1e30f), hi(-1e30f);
        const engine::Rect& r = rt->rect();
        for (engine::Vec2 p :
             {r.min, r.max, engine::Vec2(r.min.x, r.max.y), engine::Vec2(r.max.x, r.min.y)}) {
            const engine::Vec2 q = rt->LocalToScreen(p);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        if (rt->hasClip()) {
            lo = glm::max(lo, rt->clipRect().min);
            hi = glm::min(hi, rt->clipRect().max);
        }
        // What lies off the picture (a map scrolled away) is not seen.
        lo = glm::max(lo, engine::Vec2(0));
        hi = glm::min(hi, engine::Vec2(engine::Screen::width(), engine::Screen::height()));
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        char item[200];
        std::snprintf(item, sizeof item,
                      "%s{\"kind\":\"%s\",\"name\":\"%s\",\"min\":[%.1f,%.1f],\"max\":[%.1f,%.1f]}",
                      g_state.size() > 1 ? "," : "", kind, c.gameObject()->name.c_str(), lo.x, lo.y,
                      hi.x, hi.y);
        g_state += item;
    };
    g_game->scene().ForEach<engine::Button>([&](engine::Button& b) { add("button", b); });
    g_game->scene().ForEach<engine::Text>([&](engine::Text& t) {
        if (!t.text.empty() && t.color.a > 0.01f) add("text", t);
    });
    g_state += "]";
    return g_state.c_str();
}

// The page was hidden (0) or shown again (1). Hidden, the loop stops, so the
// clock and the physics stand still, and the page writes the store out;
// shown, the game goes on from the same moment, the hidden time not counted.
extern "C" EMSCRIPTEN_KEEPALIVE void maze_page_shown(int shown) {
    if (!g_running) return;
    if (shown) {
        g_game->RestartFrameClock();
        emscripten_resume_main_loop();
    } else {
        emscripten_pause_main_loop();
    }
}

// The page's text box changed: its whole value goes into the focused field
// (the field clips it to its limit and content type); end closes the edit.
extern "C" EMSCRIPTEN_KEEPALIVE void maze_text_input(const char* text, int end) {
    engine::InputField* field = engine::InputField::focused();
    if (!field) return;
    field->SetText(text);
    if (end) field->DeactivateInputField();
    TellPageAboutTextField();
}

#endif
