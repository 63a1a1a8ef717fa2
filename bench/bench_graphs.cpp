// Generation time of each maze family at the levels' own parameters and
// seeds: the first 1000 mazes of the family in level order (levels repeat
// their pattern past 200). Reports median and p99 per maze, in microseconds,
// and the most search attempts seen. Times are the thread's CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/platform/PublisherService.h"
#include "maze/LevelCatalogue.h"

namespace {

constexpr int kMazes = 1000;

// CPU time of this thread, so that other load on the machine does not count.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void GenerateFamily(benchmark::State& state, MazeFamily family) {
    engine::PublisherService::ResetForTests();
    std::vector<double> micros;
    int mostAttempts = 0;
    for (auto _ : state) {
        micros.clear();
        for (int level = 1; static_cast<int>(micros.size()) < kMazes; ++level)
            for (int sub = 0; sub < (level % 10 == 0 ? 2 : 3); ++sub) {
                const LevelParams p = ChooseLevelParams(level, sub);
                if (p.family != family || static_cast<int>(micros.size()) == kMazes) continue;
                MazeGraph graph;
                const double t0 = ThreadMicros();
                benchmark::DoNotOptimize(GenerateLevelCommands(graph, p));
                micros.push_back(ThreadMicros() - t0);
                mostAttempts = std::max(mostAttempts, graph.LastAttemptCount());
            }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["most_attempts"] = mostAttempts;
}

void Ring(benchmark::State& s) { GenerateFamily(s, MazeFamily::Ring); }
void Boss(benchmark::State& s) { GenerateFamily(s, MazeFamily::Boss); }
void Square(benchmark::State& s) { GenerateFamily(s, MazeFamily::Square); }
void Hexa(benchmark::State& s) { GenerateFamily(s, MazeFamily::Hexa); }
void Triangle(benchmark::State& s) { GenerateFamily(s, MazeFamily::Triangle); }

}  // namespace

BENCHMARK(Ring)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Boss)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Square)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Hexa)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Triangle)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
