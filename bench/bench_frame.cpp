// Whole frames of the game on its own boss scene (level 20, 500 balls, the
// whole interface), one core:
//   Boss/500           logic, physics and services of a frame, no drawing;
//   FrameCpu/Boss/500  the same plus the renderer's CPU side of the drawn
//                      frame (main camera, render queue, interface geometry),
//                      everything short of the GL calls;
//   Physics/Boss/500   the fixed physics steps alone within those frames
//                      (and /World: every body in world coordinates,
//                      carried by the turning maze step by step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "boss_session.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiPass.h"
#include "engine/scene/Scene.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"

namespace {

// The thread's CPU time, so that other load on the shared machine does not
// count (GL is not called, so nothing is spent waiting).
struct Clock {
    using time_point = double;
    static double now() {
        timespec t{};
#ifdef __EMSCRIPTEN__
        clock_gettime(CLOCK_MONOTONIC, &t);  // no thread CPU clock in wasm
#else
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
};

double MsBetween(double a, double b) { return b - a; }

double At(std::vector<double> v, int percent) {
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<size_t>(percent) / 100];
}

// Times each physics step the scene runs.
struct TimedPhysics : engine::FixedStepSystem {
    engine::FixedStepSystem* inner = nullptr;
    std::vector<double> ms;
    void Step(float dt) override {
        const auto t0 = Clock::now();
        inner->Step(dt);
        ms.push_back(MsBetween(t0, Clock::now()));
    }
};

void PhysicsBoss500(benchmark::State& state, bool inFrame) {
    auto boss = BossSession::Make();
    boss->session.physics().simulateInFrame = inFrame;
    TimedPhysics timed;
    timed.inner = boss->scene().physics();
    boss->scene().SetPhysics(&timed);
    for (auto _ : state) boss->Frame();
    boss->scene().SetPhysics(timed.inner);
    state.counters["median_ms"] = At(timed.ms, 50);
    state.counters["p95_ms"] = At(timed.ms, 95);
    state.counters["steps"] = static_cast<double>(timed.ms.size());
    state.counters["balls"] = boss->session.gameMgr()->CurrentMaze()->GetTotalBalls();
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
BENCHMARK_CAPTURE(PhysicsBoss500, frame, true)
    ->Name("Physics/Boss/500")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
// The same in world coordinates (the design before the maze's frame).
BENCHMARK_CAPTURE(PhysicsBoss500, world, false)
    ->Name("Physics/Boss/500/World")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameCpuBoss500)
    ->Name("FrameCpu/Boss/500")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
