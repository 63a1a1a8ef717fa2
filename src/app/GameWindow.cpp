#include "app/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/HeadlessRun.h"
#include "assembly/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

// Multisampling: smooth edges, for half again of a frame under the software
// renderer (the drawing scale lets it go first when frames run long).
constexpr int kSamples = 4;
#ifdef __EMSCRIPTEN__
// The browser draws at the screen's device pixels, fine enough without it.
constexpr bool kMultisampling = false;
#else
constexpr bool kMultisampling = true;
#endif

// In the browser every session is recorded, for the developer panel's download.
#ifdef __EMSCRIPTEN__
constexpr bool kAlwaysRecord = true;
#else
constexpr bool kAlwaysRecord = false;
#endif

int Fail(const std::string& line) {
    std::fprintf(stderr, "mazegame: %s\n", line.c_str());
    return 1;
}

}  // namespace

int GameWindow::Open(const Options& o, bool offscreen) {
    _options = o;
    _offscreen = offscreen;
    const std::string sceneName = o.scene.empty() ? kGameSceneName : o.scene;
    if (!Scene::HasBuilder(sceneName)) return Fail("unknown scene: " + sceneName);
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.hidden = offscreen;
    wo.vsync = !offscreen;
    wo.mouseAsTouch = o.device;
    std::string error;
    if (!_window.Open(wo, error)) return Fail(error);
    int w = o.width, h = o.height;
    if (!offscreen) _window.DrawableSize(w, h);
    _drawScale.multisampling = kMultisampling;
    // A picture is drawn whole unless the flag asks otherwise.
    _drawScale.fixed = o.drawScale > 0 ? o.drawScale : offscreen ? 1.0f : 0.0f;
    if (!_target.Create(w, h, FrameSamples(), _window.colorFormat()))
        return Fail("no framebuffer of " + std::to_string(w) + "x" + std::to_string(h));
    if (!_renderer.Init(error)) return Fail(error);
    auto font = Font::LoadDefault(error);
    if (!font) return Fail("font: " + error);
    Font::SetDefault(std::move(font));
    Screen::SetSize(w, h);
    Application::SetEditor(!o.device);
    Input::Reset();
    // Only a shown window plays sound: pictures and headless runs open no device.
    Audio::SetForcedMute(o.mute);
    if (!offscreen && !o.mute) Audio::Start(Audio::Output::device);
    if (!o.show.empty()) {
        _opener = std::make_unique<PanelOpener>(o.show);
        _opener->Prepare();
    }
    if (_replay) {
        _replay->PrepareSession(_session);
        SetFrameSize(_replay->header().width, _replay->header().height);
    } else if (!o.record.empty() || kAlwaysRecord) {
        StartRecording();
    }
    if (sceneName == kGameSceneName)
        _session.Start();
    else
        _session.scene().Load(sceneName);
    if (_replay && _replay->header().oneMaze)
        PrepareOneMaze(_session, _replay->header().level, _replay->header().sublevel,
                       _replay->header().device);
    SetAutoplay(o.autoplay);
    _lastTicks = SDL_GetPerformanceCounter();
    return 0;
}

// The frame is multisampled only when the scene is drawn into it whole; a
// scene drawn smaller is multisampled in its own target (the interface
// needs none).
int GameWindow::FrameSamples() const {
    return _drawScale.multisample() && _drawScale.share() >= 1 ? kSamples : 1;
}

void GameWindow::SetFrameSize(int width, int height) {
    // Negative sizes become 0, and FitFrame ignores the request unless both sides are positive:
    // 540 by 0 counts as no request.
    _askedWidth = std::max(0, width);
    _askedHeight = std::max(0, height);
}

void GameWindow::FitFrame() {
    int w = _target.width(), h = _target.height();
    if (_askedWidth > 0 && _askedHeight > 0) {
        w = _askedWidth;
        h = _askedHeight;
    } else if (!_offscreen) {
        _window.DrawableSize(w, h);
    }
    const int samples = FrameSamples();
    if (w == _target.width() && h == _target.height() && samples == _target.samples()) return;
    // A failed resize keeps drawing at the old size rather than at none.
    const int oldW = _target.width(), oldH = _target.height(), oldSamples = _target.samples();
    if (!_target.Create(w, h, samples, _window.colorFormat())) {
        std::fprintf(stderr, "mazegame: no framebuffer of %dx%d\n", w, h);
        _target.Create(oldW, oldH, oldSamples, _window.colorFormat());
    }
    Screen::SetSize(_target.width(), _target.height());
}

// The floor is half the window's own pixels (CSS pixels in the browser), so
// a dense screen may drop further below its device pixels than a plain one.
// Where two frame pixels or more make a window pixel, edges are fine enough
// without multisampling.
engine::FrameTarget* GameWindow::SceneTarget() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window.sdl(), &ww, &wh);
    const int fw = std::max(1, _target.width()), fh = std::max(1, _target.height());
    const float density = static_cast<float>(fw) / static_cast<float>(std::max(1, ww));
    _drawScale.floor = std::min(1.0f, 0.5f * _drawScale.ratio() / density);
    _drawScale.multisampling = kMultisampling && (_offscreen || density < 2);
    const float share = _drawScale.share();
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(fw) * share)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(fh) * share)));
    if (w >= fw && h >= fh) return nullptr;
    const int samples = _drawScale.multisample() ? kSamples : 1;
    if (_sceneTarget.framebuffer() == 0 || _sceneTarget.width() != w ||
        _sceneTarget.height() != h || _sceneTarget.samples() != samples) {
        if (!_sceneTarget.Create(w, h, samples, _window.colorFormat())) return nullptr;
    }
    return &_sceneTarget;
}

void GameWindow::PumpEvents() {
    // Runs before FitFrame, so events are mapped with the size of the picture last drawn.
    const Letterbox box = _window.LetterboxFor(_target.width(), _target.height());
    SDL_Event e;
    while (SDL_PollEvent(&e)) FeedSdlEvent(e, box);
}

void GameWindow::FollowTextInput() {
    const bool wanted = InputField::focused() != nullptr;
    // Compared with SDL's own state, so text input is switched only when the wanted state changes,
    // not on each frame.
    if (wanted && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!wanted && SDL_IsTextInputActive()) SDL_StopTextInput();
}

void GameWindow::StartRecording() {
    _recorder = std::make_unique<ReplayRecorder>(
        _session, ReplayRecorder::HeaderFor(_options, _target.width(), _target.height()));
}

std::optional<float> GameWindow::ReplayFrame() {
    // The viewer's own input would steer the replayed game: only quitting counts.
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
            Input::RequestQuit();
    std::optional<float> dt = _replay->BeforeFrame(_session);
    if (!dt) _replayEnded = true;
    return dt;
}

void GameWindow::Step(float dt, bool draw) {
    if (_replay) {
        if (replayOver()) return;
        FitFrame();
        const std::optional<float> replayed = ReplayFrame();
        if (!replayed) return;
        _session.Frame(*replayed);
        _replay->AfterFrame(_session);
    } else {
        PumpEvents();
        FitFrame();
        _arrows.Apply(dt, _options.device, Vec2(_target.width(), _target.height()));
        if (_pilot) _pilot->Step(dt);
        if (_opener) _opener->Step(_session);
        if (_recorder) _recorder->BeforeFrame(dt);
        _session.Frame(dt);
        if (_recorder) _recorder->AfterFrame();
    }
    FollowTextInput();
    // A scene loaded since the last step (start-up, a reload) is as its
    // builder left it, every screen on at once: shown as it is, it would
    // flash before the step that starts it. The frame before stays up.
    if (draw && _session.scene().begun()) Draw();
}

void GameWindow::Draw() {
    _renderer.Render(_session.scene(), _target.width(), _target.height(), _target.framebuffer(),
                     SceneTarget());
    ++_drawnFrames;
}

int GameWindow::Close() {
    int status = 0;
    if (_replay) {
        if (_replayEnded && !_replay->diverged()) _replay->AfterFrame(_session);
        std::printf("%s\n", _replay->Report(_session).c_str());
        if (_replay->diverged()) status = 1;
    }
    std::string why;
    if (_recorder && !_options.record.empty() && !_recorder->Save(_options.record, why)) {
        std::fprintf(stderr, "mazegame: --record: %s\n", why.c_str());
        status = 1;
    }
    return status;
}

std::vector<std::uint8_t> GameWindow::RecordingBytes() const {
    return _recorder ? _recorder->File().Encode() : std::vector<std::uint8_t>{};
}

void GameWindow::SetAutoplay(bool on) {
    if (!on) {
        _pilot.reset();
    } else if (!_pilot && !_replay) {
        _pilot = std::make_unique<Autopilot>(_session);
        _pilot->onAction = [this](const ReplayAction& a) {
            if (_recorder) _recorder->Action(a);
        };
    }
}

bool GameWindow::Frame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float dt =
        static_cast<float>(now - _lastTicks) / static_cast<float>(SDL_GetPerformanceFrequency());
    _lastTicks = now;
    // Held to real time, not to a frame rate: frames may run as long as the
    // game catches up in one.
    _drawScale.Frame(dt, scene().maxCatchUpTime);
    const int drawn = _drawnFrames;
    Step(dt, true);
    if (_drawnFrames != drawn) _window.Present(_target);
    ++_frames;
    if (_options.frames >= 0 && _frames >= _options.frames) return false;
    return !Input::quitRequested() && !replayOver();
}
