#pragma once
// The windowed run: one SDL window, the GL renderer, the default font and
// the scene. Frame() is one whole frame (events, input, game step, drawing,
// presenting) so a desktop loop or a browser's animation callback can call
// it; nothing in it blocks or starts threads.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Autopilot.h"
#include "engine/input/ArrowKeyDrag.h"
#include "engine/platform/Clock.h"
#include "engine/render/DrawScale.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/PanelOpener.h"
#include "session/ReplayPlayer.h"
#include "session/ReplayRecorder.h"

class GameWindow {
public:
    GameWindow() = default;

    // Opens everything and loads the scene. Returns 0, or the exit status
    // after printing one line on stderr.
    int Open(const Options& options, bool offscreen);
    // One frame with the real elapsed time; false once the game should stop.
    bool Frame();
    // Reads input, steps the scene by dt and, when draw, draws the frame.
    void Step(float dt, bool draw);
    // Draws the scene as it is into the frame.
    void Draw();
    // Hands the turning to the solver, or back to the player.
    void SetAutoplay(bool on);
    // Before Open: play this replay instead of the player's input (its
    // header is applied already).
    void SetReplay(ReplayPlayer* replay) { _replay = replay; }
    bool replayOver() const { return _replay && (_replayEnded || _replay->diverged()); }
    // Ends the run: writes the recording (--record), tells how a replay went.
    // 0, or 1 when the recording could not be written or the replay diverged.
    int Close();
    // The recording so far, as the bytes of a file (the browser's download).
    std::vector<std::uint8_t> RecordingBytes() const;
    // The size to draw at from the next frame on, in device pixels: a page
    // that sizes its canvas to CSS pixels x devicePixelRatio passes that
    // here. Until it is called (or after SetFrameSize(0, 0)) a windowed game
    // follows the window's drawable size; a screenshot keeps --size.
    void SetFrameSize(int width, int height);
    // The next frame counts its time from now (after a pause of the loop).
    void RestartFrameClock() { _lastTicks = SDL_GetPerformanceCounter(); }

    engine::Scene& scene() { return _session.scene(); }
    engine::Clock& clock() { return _session.clock(); }
    GameSession& session() { return _session; }
    engine::FrameTarget& target() { return _target; }
    // Where a scene drawn below full resolution goes before it is stretched.
    const engine::FrameTarget& sceneTarget() const { return _sceneTarget; }
    engine::Renderer& renderer() { return _renderer; }
    engine::Window& window() { return _window; }
    // Share of the full resolution the 3D scene was last drawn at.
    float drawShare() const { return _drawScale.share(); }
    // Frame pixels a window pixel the drawing scale asks for, and the most
    // it may ask (the browser's canvas; 1 in a desktop window).
    float frameRatio() const { return _drawScale.ratio(); }
    void SetTopFrameRatio(float ratio) { _drawScale.topRatio = std::max(1.0f, ratio); }
    // Frames drawn so far (a frame whose scene had not begun is not drawn).
    int drawnFrames() const { return _drawnFrames; }

private:
    void PumpEvents();
    void FollowTextInput();
    // Makes the frame (and Screen) the size it should be this frame.
    void FitFrame();
    int FrameSamples() const;
    // The 3D scene's own target at this frame's share, or nullptr at full size.
    engine::FrameTarget* SceneTarget();

    void StartRecording();
    // The replay's next frame time, or nullopt when it is over.
    std::optional<float> ReplayFrame();

    Options _options;
    GameSession _session;
    ReplayPlayer* _replay = nullptr;
    bool _replayEnded = false;
    std::unique_ptr<ReplayRecorder> _recorder;
    std::unique_ptr<Autopilot> _pilot;
    std::unique_ptr<PanelOpener> _opener;
    engine::Window _window;
    engine::FrameTarget _target;
    engine::FrameTarget _sceneTarget;  // the 3D scene below full resolution
    engine::DrawScale _drawScale;
    engine::Renderer _renderer;
    engine::ArrowKeyDrag _arrows;
    bool _offscreen = false;
    int _askedWidth = 0, _askedHeight = 0;  // SetFrameSize; 0: follow the window
    std::uint64_t _lastTicks = 0;
    int _frames = 0;
    int _drawnFrames = 0;
};
