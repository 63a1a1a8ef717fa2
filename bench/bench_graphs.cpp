// Generation time of each maze family at the levels' own parameters and
// seeds: the first 1000 mazes of the family in level order (levels repeat
// their pattern past 200). Reports median and p99 per maze, in microseconds,
// and the most search attempts seen. Times are the thread's CPU time.
//
//   bench_graphs           the benchmark cases
//   bench_graphs --hash    one line per cohort, level and sub-level: a hash of
//                          the generated commands and of the random state
//                          after them (diff two builds' output to check that
//                          a change to the generators keeps every maze)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/platform/PublisherService.h"
#include "engine/platform/SeededRandom.h"
#include "maze/LevelCatalogue.h"
#include "maze/LevelShape.h"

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
            for (int sub = 0; sub < LevelShape::Of(level).subLevelsCnt; ++sub) {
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

// FNV-1a over the commands' fields.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

void PrintHashes() {
    for (const char* cohort : {"", "Filled", "Corners", "Follow", "No Deadend",
                               "Follow Filled Corners", "No Deadend Filled Follow"}) {
        engine::PublisherService::ResetForTests(std::string(cohort));
        for (int level = 1; level <= 200; ++level)
            for (int sub = 0; sub < LevelShape::Of(level).subLevelsCnt; ++sub) {
                const LevelParams p = ChooseLevelParams(level, sub);
                MazeGraph graph;
                const MazeGraph::Commands list = GenerateLevelCommands(graph, p);
                Hash h;
                for (const MazeBuildCommand& c : list) {
                    h.Add(c.type);
                    for (float f : {c.radius, c.angle1, c.angle2, c.radius1, c.radius2, c.angle,
                                    c.point1.x, c.point1.y, c.point2.x, c.point2.y, c.size})
                        h.Add(f);
                    h.Add(c.isUp);
                    h.Add(c.isLeft);
                }
                const engine::SeededRandom::State r = engine::SeededRandom::GetState();
                std::printf(
                    "'%s' %d:%d commands %zu attempts %d hash %016llx random %08x%08x%08x%08x\n",
                    cohort, level, sub, list.size(), graph.LastAttemptCount(),
                    static_cast<unsigned long long>(h.h), r.x, r.y, r.z, r.w);
            }
    }
}

}  // namespace

BENCHMARK(Ring)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Boss)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Square)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Hexa)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Triangle)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--hash") == 0) {
        PrintHashes();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
