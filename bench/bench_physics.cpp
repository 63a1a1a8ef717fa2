// One fixed step of the boss maze with 500 chained balls held inside it,
// through the engine layer and written directly against Bullet.
//
//   bench_physics                 the benchmark cases
//   bench_physics --candidates [N] 60 s runs of the frame designs (or of
//                                 candidate N only): leaks, top speed,
//                                 balls-out curve, drain times
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "testbed/BareMazeScene.h"
#include "testbed/EngineMazeScene.h"

using namespace mazetest;

namespace {

MazeOptions HeldInside(TurnMode turn) {
    MazeOptions o;
    o.layout = BossMaze(true);
    o.turn = turn;
    return o;
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Times every step; reports median and 95th percentile in ms, the memory
// the scene took and its leaks.
template <class SceneT, class... Args>
void StepScene(benchmark::State& state, TurnMode turn, Args... args) {
    const size_t before = HeapInUse();
    auto scene = std::make_unique<SceneT>(HeldInside(turn), args...);
    const size_t memory = HeapInUse() - before;
    for (int i = 0; i < 100; ++i) scene->Step();  // the cloud settles
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene->Step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["memory_MB"] = memory / 1e6;
    state.counters["leaks"] = scene->leaks.leaks();
    state.counters["top_speed"] = scene->run.topSpeed;
}

void EngineTurning(benchmark::State& s) { StepScene<EngineMazeScene>(s, TurnMode::SquareWave); }
void EngineAtRest(benchmark::State& s) { StepScene<EngineMazeScene>(s, TurnMode::Still); }
void BareTurning(benchmark::State& s) { StepScene<BareMazeScene>(s, TurnMode::SquareWave, false); }
void BareAtRest(benchmark::State& s) { StepScene<BareMazeScene>(s, TurnMode::Still, false); }
void BareSpringConstraints(benchmark::State& s) {
    StepScene<BareMazeScene>(s, TurnMode::SquareWave, true);
}

struct Candidate {
    const char* name;
    float inertia, maxSpeed;
    bool continuous, carried;
};

const Candidate kCandidates[] = {
    {"naive (walls sweep, 10 s)", 0, 0, false, false},
    {"frame, turning gravity", 0, 0, false, true},
    {"frame, turning gravity, swept (chosen)", 0, 0, true, true},
    {"frame, inertia 0.1, cap 25, swept", 0.1f, 25, true, true},
    {"frame, inertia 0.25, cap 25, swept", 0.25f, 25, true, true},
    {"frame, inertia 0.25, no cap", 0.25f, 0, false, true},
    {"frame, exact forces, cap 25, swept", 1, 25, true, true},
    {"frame, exact forces, swept", 1, 0, true, true},
};

void RunCandidate(const Candidate& c, const char* mazeName, MazeLayout layout, TurnMode turn) {
    MazeOptions o;
    o.layout = std::move(layout);
    o.turn = turn;
    o.frameInertia = c.inertia;
    o.maxCarriedSpeed = c.maxSpeed;
    o.continuous = c.continuous;
    o.carried = c.carried;
    EngineMazeScene s(o);
    const int steps =
        static_cast<int>(std::lround((c.carried ? 60 : 10) / ball_physics::kFixedStep));
    std::string curve;
    double total = 0;
    for (int i = 1; i <= steps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        s.Step();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        if (i % static_cast<int>(std::lround(5 / ball_physics::kFixedStep)) == 0)
            curve += std::to_string(s.run.out) + " ";
    }
    std::printf(
        "%-40s %-4s %-6s leaks %4d (ring %d keeper %d)  top %6.1f u/s  %5.2f ms/step  "
        "drained %5.1f s  out every 5 s: %s\n",
        c.name, mazeName, turn == TurnMode::Solver ? "solver" : "swing", s.leaks.leaks(),
        s.leaks.ringLeaks, s.leaks.keeperLeaks, s.run.topSpeed, total / steps, s.run.drainTime,
        curve.c_str());
    std::fflush(stdout);
}

// All candidates, or only the one numbered (to run them side by side).
void RunCandidates(int only) {
    for (int i = 0; i < static_cast<int>(std::size(kCandidates)); ++i) {
        if (only >= 0 && i != only) continue;
        RunCandidate(kCandidates[i], "boss", BossMaze(), TurnMode::SquareWave);
        RunCandidate(kCandidates[i], "ring", RingMaze(), TurnMode::SquareWave);
        RunCandidate(kCandidates[i], "ring", RingMaze(), TurnMode::Solver);
        RunCandidate(kCandidates[i], "boss", BossMaze(), TurnMode::Solver);
    }
}

}  // namespace

BENCHMARK(EngineTurning)->Name("Boss/500")->Iterations(750)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTurning)->Name("BareBullet/Boss/500")->Iterations(750)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineAtRest)->Name("Boss/500/AtRest")->Iterations(750)->Unit(benchmark::kMillisecond);
BENCHMARK(BareAtRest)
    ->Name("BareBullet/Boss/500/AtRest")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareSpringConstraints)
    ->Name("BareBullet/Boss/500/SpringConstraints")
    ->Iterations(750)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--candidates") == 0) {
        RunCandidates(argc > 2 ? std::atoi(argv[2]) : -1);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
