// Whole frames of the game on its own boss scene (level 20, 500 balls, the
// whole interface), one core:
//   Boss/500           logic, physics and services of a frame, no drawing;
//   FrameCpu/Boss/500  the same plus the renderer's CPU side of the drawn
//                      frame (main camera, render queue, interface geometry),
//                      everything short of the GL calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "boss_session.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiPass.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double At(std::vector<double> v, int percent) {
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<size_t>(percent) / 100];
}

void Boss500(benchmark::State& state) {
    auto boss = BossSession::Make();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        boss->Frame();
        ms.push_back(MsBetween(t0, Clock::now()));
    }
    state.counters["median_ms"] = At(ms, 50);
    state.counters["p95_ms"] = At(ms, 95);
    state.counters["balls"] = boss->session.gameMgr()->CurrentMaze()->GetTotalBalls();
}

// The renderer's CPU work is what Renderer::Render does before its first GL
// call: the main camera, the render queue and the interface meshes.
void FrameCpuBoss500(benchmark::State& state) {
    engine::Font* font = EnsureDefaultFont();
    if (!font) return state.SkipWithError("no font");
    auto boss = BossSession::Make();
    engine::Scene& scene = boss->scene();
    const engine::Vec2 screen(1080, 1920);
    engine::RenderQueue queue;
    engine::UiPass ui;
    std::vector<double> total, logic, render;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        boss->Frame();
        const auto t1 = Clock::now();
        const engine::Camera* cam = engine::Camera::Main(scene);
        const engine::Transform* t = cam ? cam->transform() : nullptr;
        queue.Collect(scene, t ? t->right() : engine::Vec3(1, 0, 0),
                      t ? t->up() : engine::Vec3(0, 1, 0));
        ui.Build(scene, screen, font);
        const auto t2 = Clock::now();
        total.push_back(MsBetween(t0, t2));
        logic.push_back(MsBetween(t0, t1));
        render.push_back(MsBetween(t1, t2));
    }
    state.counters["median_ms"] = At(total, 50);
    state.counters["p95_ms"] = At(total, 95);
    state.counters["logic_median_ms"] = At(logic, 50);
    state.counters["render_cpu_median_ms"] = At(render, 50);
    state.counters["render_cpu_p95_ms"] = At(render, 95);
    size_t instances = 0;
    for (const engine::DrawBatch& b : queue.batches()) instances += b.count();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["components"] = static_cast<double>(scene.components().size());
}

}  // namespace

BENCHMARK(Boss500)->Name("Boss/500")->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameCpuBoss500)
    ->Name("FrameCpu/Boss/500")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
