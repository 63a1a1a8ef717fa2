// A whole frame of the game without drawing: logic, physics, interface and
// services, on a boss level with 500 balls in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameSession.h"
#include "autoplay/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"

namespace {

void Boss500(benchmark::State& state) {
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt("Level", 20);        // a boss level below the reduced mode
    engine::Preferences::WriteInt("BallsAdded", 360);  // 140 + 360 = 500 balls
    GameSession session;
    session.Start();
    Autopilot pilot(session);
    const float dt = 1.0f / 60;
    for (int i = 0; i < 120; ++i) {  // map, start, first turns
        pilot.Step(dt);
        session.Frame(dt);
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pilot.Step(dt);
        session.Frame(dt);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["balls"] = session.gameMgr()->CurrentMaze()->GetTotalBalls();
    engine::Preferences::Close();
}

}  // namespace

BENCHMARK(Boss500)->Name("Boss/500")->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
