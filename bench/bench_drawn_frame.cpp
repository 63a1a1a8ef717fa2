// The drawn boss frame (level 20, 500 balls, the whole interface) at a
// phone's 1080x2340 under Mesa's software renderer, the stand-in for a
// phone GPU's work: each frame is drawn, resolved and finished (glFinish).
//   gpu_ms      CPU of every thread of the process over the frame, less the
//               renderer's own preparation: what Mesa spent drawing it
//   raster_ms   of that, the CPU of Mesa's rasterizer threads alone
//   wall_ms     the frame's wall time (noisy on a shared machine)
// Args: width, height, samples. Run it as the old build's twin: the file
// uses only what both builds have.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "boss_session.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "offscreen_gl.h"

using namespace engine;

namespace {

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct DrawnFrame : OffscreenGl {
    using OffscreenGl::OffscreenGl;

    void Draw(const Scene& scene) {
        renderer.Render(scene, target.width(), target.height(), target.framebuffer());
        target.ResolveTo(0, target.width(), target.height());
        glFinish();
    }
};

void BM_DrawnBossFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    DrawnFrame gl(w, h, static_cast<int>(state.range(2)));
    if (!gl.error.empty()) return state.SkipWithError(gl.error.c_str());
    if (!EnsureDefaultFont()) return state.SkipWithError("no font");
    auto boss = BossSession::Make();
    gl.Draw(boss->scene());  // the first frame uploads meshes, textures and the font atlas
    std::vector<double> gpu, raster, wall;
    for (auto _ : state) {
        boss->Frame();  // the balls move on, as in play (not timed)
        const double all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), own0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double wall0 = CpuMs(CLOCK_MONOTONIC);
        gl.Draw(boss->scene());
        const double all = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0;
        const double own = CpuMs(CLOCK_THREAD_CPUTIME_ID) - own0;
        gpu.push_back(all - gl.renderer.stats().prepareMs);
        raster.push_back(all - own);
        wall.push_back(CpuMs(CLOCK_MONOTONIC) - wall0);
    }
    state.counters["gpu_ms"] = Median(gpu);
    state.counters["raster_ms"] = Median(raster);
    state.counters["wall_ms"] = Median(wall);
    state.counters["drawCalls"] = gl.renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gl.renderer.stats().triangles);
    state.counters["shadowTriangles"] = static_cast<double>(gl.renderer.stats().shadowTriangles);
}
BENCHMARK(BM_DrawnBossFrame)
    ->Name("DrawnFrame/Boss/500")
    ->ArgNames({"w", "h", "samples"})
    ->Args({1080, 2340, 1})
    ->Args({1080, 2340, 2})
    ->Args({1080, 2340, 4})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
