/*
 * Measures what reusing scene objects through a pool costs in time and heap allocations. A first
 * round of takes and releases fills the pool, so the creating callback has done its work before
 * measurement starts. The timed rounds then run the activating and deactivating callbacks, and the
 * shared allocation counter is compared before and after.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Bench/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Pool/ObjectPool.h"

namespace {

// Takes 10,000 pooled scene objects (activating each) and releases them all (deactivating each), on a pool
// that has already grown to that size, with the collection check on or off.
void BM_PoolTakeRelease(benchmark::State& state) {
    const int count = 10000;
    const bool check = state.range(0) != 0;
    Engine::Application::Reset();
    Engine::GameObject& parent = Engine::GameObject::Create("Pool_Stone");
    Engine::ObjectPool<Engine::GameObject*> pool(
        [&] { return &Engine::GameObject::Create("PickableInstance_Stone", &parent.transform()); },
        [](Engine::GameObject*& o) { o->SetActive(true); },
        [](Engine::GameObject*& o) { o->SetActive(false); },
        [](Engine::GameObject*& o) { Engine::Destroy(o); }, check, 50, count);
    std::vector<Engine::GameObject*> taken;
    // Room for all the pointers up front, and clear() keeps it, so this vector adds nothing to the
    // allocation count.
    taken.reserve(count);
    for (int i = 0; i < count; ++i) taken.push_back(pool.Get());
    for (Engine::GameObject* o : taken) pool.Release(o);

    const long before = allocations.load();
    for (auto _ : state) {
        taken.clear();
        for (int i = 0; i < count; ++i) taken.push_back(pool.Get());
        for (Engine::GameObject* o : taken) pool.Release(o);
        benchmark::DoNotOptimize(taken.data());
    }
    // Divides by take and release pairs, so 1.0 would mean one allocation per object cycled.
    state.counters["allocs_per_take_release"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations() * count);
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Application::Reset();
}
BENCHMARK(BM_PoolTakeRelease)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
