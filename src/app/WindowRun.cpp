#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "app/GameWindow.h"
#include "engine/platform/OutputFile.h"
#include "session/StopSignal.h"

namespace {

constexpr float kShotFrameTime = 1.0f / 60.0f;

// Keeps the frame rate the game asks for when vsync alone runs faster.
void Pace(std::uint64_t frameStart, int targetFps) {
    // Zero or less means no cap.
    if (targetFps <= 0) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = 1.0 / targetFps - spent;
    // At 60 fps with 10 ms spent, 6.67 ms remain and the cast sleeps for 6, so rounding never
    // lengthens the wait. Waits up to 1 ms are skipped.
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

void AppendBytes(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<size_t>(size));
}

}  // namespace

// Encoded in memory and written here, so that a short write or a failed
// close (a full disk) is seen: the library's own file writer ignores both.
bool WritePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, w, h, 4, rgba.data(), w * 4) || png.empty())
        return false;
    return engine::WriteWholeFile(path, png);
}

// One frame in eight stalls for a random time up to `longest` seconds.
void Hitch(float longest, std::mt19937& random) {
    if (longest <= 0 || random() % 8 != 0) return;
    std::uniform_real_distribution<float> stall(0, longest);
    SDL_Delay(static_cast<Uint32>(stall(random) * 1000));
}

int RunWindow(const Options& o, ReplayPlayer* replay) {
    auto app = std::make_unique<GameWindow>();
    app->SetReplay(replay);
    if (int status = app->Open(o, false)) return status;
    std::mt19937 random(std::random_device{}());
    const std::uint64_t begin = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!StopRequested()) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        if (!app->Frame()) break;
        ++frames;
        Pace(start, app->scene().targetFrameRate);
        Hitch(o.hitches, random);
    }
    // Every window run says how it went when it ends: frame rate, and the
    // physics' time against real time (below it, the game played in slow
    // motion).
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    std::printf("window: %d frames in %.1f s, %.1f fps, physics time %.1f s, drawing scale %.2f\n",
                frames, wall, frames / std::max(wall, 1e-9), app->clock().fixedTime(),
                app->drawShare());
    if (int status = app->Close()) return status;
    return StopRequested() ? 128 + StopRequested() : 0;
}

// A replay's own frames until its game time reaches --at; false when it
// ends or diverges first.
bool StepReplayTo(GameWindow& app, float at) {
    while (!app.replayOver() && app.clock().time() + 1e-6 < at) app.Step(0, false);
    if (app.replayOver()) {
        std::fprintf(stderr, "mazegame: the replay ends at %.2f s, before --at\n",
                     app.clock().time());
        return false;
    }
    app.Draw();
    return true;
}

int RunScreenshot(const Options& o, ReplayPlayer* replay) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto app = std::make_unique<GameWindow>();
    app->SetReplay(replay);
    if (int status = app->Open(o, true)) return status;
    if (replay) {
        if (!StepReplayTo(*app, o.at)) {
            app->Close();
            return 1;
        }
    } else {
        const int frames = std::max(1, static_cast<int>(std::ceil(o.at / kShotFrameTime - 1e-4f)));
        for (int i = 1; i < frames; ++i) {
            if (StopRequested()) return 128 + StopRequested();
            app->Step(kShotFrameTime, false);
        }
        app->Step(kShotFrameTime, true);
    }
    // Read before any swap: the offscreen driver's back buffer is undefined after it.
    const auto pixels = app->target().ReadPixels();
    if (!WritePng(o.screenshot, app->target().width(), app->target().height(), pixels)) {
        std::fprintf(stderr, "mazegame: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    const auto& s = app->renderer().stats();
    std::printf(
        "screenshot: %s %dx%d at %.2fs (%s) draw calls=%d instances=%d triangles=%lld "
        "shadow triangles=%lld\n",
        o.screenshot.c_str(), app->target().width(), app->target().height(), app->clock().time(),
        app->window().glVersion().c_str(), s.drawCalls, s.instances, s.triangles,
        s.shadowTriangles);
    return app->Close();
}
