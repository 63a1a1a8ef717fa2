// One frame of the game's own boss scene (level 20, 500 balls, the whole
// interface): the renderer's own CPU work, and whole frames drawn by Mesa's
// software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "boss_session.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/render/Window.h"
#include "offscreen_gl.h"

using namespace engine;

namespace {

// Gathering, instance data and interface geometry: what the renderer does
// on the CPU before any GL call.
void BM_RendererCpuWork(benchmark::State& state) {
    Font* font = EnsureDefaultFont();
    if (!font) return state.SkipWithError("no font");
    auto boss = BossSession::Make();
    Scene& scene = boss->scene();
    const Vec2 screen(1080, 1920);
    RenderQueue queue;
    UiPass ui;
    for (auto _ : state) {
        const Camera* cam = Camera::Main(scene);
        const Transform* t = cam ? cam->transform() : nullptr;
        queue.Collect(scene, t ? t->right() : Vec3(1, 0, 0), t ? t->up() : Vec3(0, 1, 0));
        ui.Build(scene, screen, font);
    }
    state.counters["batches"] = static_cast<double>(queue.batches().size());
}
BENCHMARK(BM_RendererCpuWork)->Unit(benchmark::kMillisecond);

using Gl = OffscreenGl;

// Whole frames, finished (glReadPixels of one pixel waits for the picture).
void BM_FrameLlvmpipe(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Gl gl(w, h, static_cast<int>(state.range(2)));
    if (!gl.error.empty()) return state.SkipWithError(gl.error.c_str());
    if (!EnsureDefaultFont()) return state.SkipWithError("no font");
    auto boss = BossSession::Make();
    Scene* scene = &boss->scene();
    double prepare = 0, submit = 0;
    unsigned char px[4];
    // The first frame uploads meshes, textures and the font atlas.
    gl.renderer.Render(*scene, w, h, gl.target.framebuffer());
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    for (auto _ : state) {
        gl.renderer.Render(*scene, w, h, gl.target.framebuffer());
        // Resolved into the back buffer, as a windowed frame is.
        gl.target.ResolveTo(0, w, h);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        prepare += gl.renderer.stats().prepareMs;
        submit += gl.renderer.stats().submitMs;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = gl.renderer.stats().drawCalls;
    state.counters["instances"] = gl.renderer.stats().instances;
    state.counters["triangles"] = static_cast<double>(gl.renderer.stats().triangles);
    state.counters["prepareMs"] = prepare / n;
    state.counters["submitMs"] = submit / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLlvmpipe)
    ->ArgNames({"w", "h", "samples"})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 4})
    ->Args({540, 960, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
