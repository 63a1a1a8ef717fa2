// The shared random generator and the object pools.
#include <benchmark/benchmark.h>

#include "common/Pool.h"
#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void RandomRangeInt(benchmark::State& state) {
    // Reseeding with the same value makes every run draw the same sequence, so timings of two runs
    // compare like with like.
    SeededRandom::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(SeededRandom::RangeInt(0, 360));
    state.SetItemsProcessed(state.iterations());
}

void RandomRangeFloat(benchmark::State& state) {
    SeededRandom::Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(SeededRandom::RangeFloat(-1, 1));
    state.SetItemsProcessed(state.iterations());
}

struct Piece : IPoolable {
    bool CanRemove() override { return false; }
};

// Hand out every piece of a 1000-piece pool, then take all back with Init.
void PoolGetPartAndInit(benchmark::State& state) {
    Scene scene;
    SceneObject* o = scene.CreateObject("pool");
    // The object stays inactive until size and poolPart are set, so nothing that activation
    // triggers can run on a half-configured pool.
    o->SetActive(false);
    Pool* pool = o->AddComponent<Pool>();
    pool->size = static_cast<int>(state.range(0));
    pool->poolPart = Template{"piece", [](Scene& s) {
                                  SceneObject* p = s.CreateObject("piece");
                                  p->AddComponent<Piece>();
                                  return p;
                              }};
    o->SetActive(true);
    for (auto _ : state) {
        // Ends at the first null from GetPart, so the pool must run dry: one that grew on demand
        // would loop here forever.
        while (pool->GetPart()) {
        }
        pool->Init();
    }
    // An item is one piece handed out and taken back: with an argument of 1000, 50 iterations
    // count as 50000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(RandomRangeInt);
BENCHMARK(RandomRangeFloat);
BENCHMARK(PoolGetPartAndInit)->Arg(1000);
BENCHMARK_MAIN();
