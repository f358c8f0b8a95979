/*
 * Measures what a pool costs when a frame takes out and hands back its whole stock, and how many
 * heap allocations that frame makes. The host object is inactive while the pool is set up and is
 * activated afterwards, then one full round runs before the allocation count is read. The
 * benchmark argument, 0 or 1, switches the pool's collection checks, so the two runs differ in
 * that alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Z_External/QuorvelFramework/Pool/GameObjectPool.h"

namespace {

// One frame of a scene author's pool: 10,000 marked copies taken (activated) and returned (deactivated,
// checked against the pool that made them), on a pool already grown to that size.
void BM_FrameworkPoolFrame(benchmark::State& state) {
    const int count = 10000;
    Engine::Application::Reset();
    Engine::GameObject& prefab = Engine::GameObject::Create("Coin");
    Engine::GameObject& host = Engine::GameObject::Create("CoinPool");
    host.SetActive(false);
    auto& pool = host.AddComponent<Quorvel::Pool::GameObjectPool>();
    pool.SetPrefab(&prefab);
    pool.maxCapacity = count;
    pool.collectionChecks = state.range(0) != 0;
    host.SetActive(true);

    std::vector<Engine::Ref<Engine::GameObject>> taken;
    taken.reserve(count);
    for (int i = 0; i < count; ++i) taken.push_back(pool.Instantiate());
    for (auto& o : taken) pool.Destroy(o);

    const long before = allocations.load();
    for (auto _ : state) {
        // Clearing keeps the capacity reserved above, so this list adds no allocations of its own.
        taken.clear();
        for (int i = 0; i < count; ++i) taken.push_back(pool.Instantiate());
        for (auto& o : taken) pool.Destroy(o);
        benchmark::DoNotOptimize(taken.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::Reset();
}
BENCHMARK(BM_FrameworkPoolFrame)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
