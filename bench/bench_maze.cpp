// Building one maze from its level: the largest boss maze and a level-26
// square maze. Pools are filled at start-up, so a build creates no objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/platform/Preferences.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"
#include "session/GameSession.h"

namespace {

void Build(benchmark::State& state, int level) {
    engine::Preferences::Open(":memory:");
    GameSession session;
    session.Start();
    session.Frame(1.0f / 60);
    Maze* maze = session.gameMgr()->mazes.at(0);
    // Counted after start-up and one frame, so objects_created covers the timed builds alone; 0
    // means that they added no objects overall.
    const size_t objects = session.scene().objectCount();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The same maze is rebuilt in each pass with no clearing in between, so from the second
        // pass on the time includes whatever InitForLevel does with the previous build.
        maze->InitForLevel(level, 1);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    // With 200 samples this is index 100, the upper of the two middle values; a few slow builds
    // barely move it, unlike a mean.
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Pieces in use after the last build, not a sum over the passes.
    state.counters["pieces"] = static_cast<double>(maze->mazeParts->used.size());
    state.counters["objects_created"] =
        static_cast<double>(session.scene().objectCount() - objects);
    engine::Preferences::Close();
}

void BossInit(benchmark::State& state) { Build(state, 190); }
void Level26Init(benchmark::State& state) { Build(state, 26); }

}  // namespace

BENCHMARK(BossInit)->Name("MazeInit/Boss190")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Level26Init)->Name("MazeInit/Square26")->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
