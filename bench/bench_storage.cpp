// Latency of the store's int reads and writes. The best score is written
// every frame while it rises, so a write must never stall a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/platform/Preferences.h"
#include "storage/LongValue.h"

using engine::Preferences;

namespace {

std::string TempStore() {
    const auto p = std::filesystem::temp_directory_path() /
                   ("bench-prefs-" + std::to_string(getpid()) + ".db");
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + ext);
    return p.string();
}

// Times each op; gap is idle time before each, outside the timing.
template <class Op>
void Latency(benchmark::State& state, Op op,
             std::chrono::milliseconds gap = std::chrono::milliseconds(0)) {
    const std::string path = TempStore();
    Preferences::Open(path);
    std::vector<double> us;
    us.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
        const auto t0 = std::chrono::steady_clock::now();
        op(i++);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    auto pct = [&](double p) { return us[std::min(us.size() - 1, size_t(p * us.size()))]; };
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["p999_us"] = pct(0.999);
    state.counters["max_us"] = us.back();
    Preferences::Close();
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path + ext);
}

void WriteInt(benchmark::State& state) {
    Latency(state, [](int i) { Preferences::WriteInt("BestScore_lowBits", i); });
}

void WriteLong(benchmark::State& state) {
    Latency(state, [](int i) { storage::WriteLong("BestScore", 5000000000LL + i); });
}

// As the game writes: once a frame at most, with the rest of the frame
// (shortened here to 4 ms) for the store to copy its WAL back in.
void WriteIntPaced(benchmark::State& state) {
    Latency(
        state, [](int i) { Preferences::WriteInt("BestScore_lowBits", i); },
        std::chrono::milliseconds(4));
}

void ReadInt(benchmark::State& state) {
    Latency(state, [](int i) { benchmark::DoNotOptimize(Preferences::ReadInt("Level", i)); });
}

}  // namespace

BENCHMARK(WriteInt)->Iterations(20000);
BENCHMARK(WriteLong)->Iterations(20000);
BENCHMARK(WriteIntPaced)->Iterations(2000);
BENCHMARK(ReadInt)->Iterations(200000);
BENCHMARK_MAIN();
