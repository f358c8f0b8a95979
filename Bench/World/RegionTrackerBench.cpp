// Region tracker refreshes: a downward ray onto the region layer and the enter/exit bookkeeping, walking
// 10,000 points over a level split into a square of regions (two level sizes, same walk density).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bench/World/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Game/World/LevelRegion.h"
#include "Game/World/RegionTracker.h"

namespace {

using Engine::Vector3;

// Length of the walk and also the divisor that turns totals into figures per refresh.
constexpr int kRefreshes = 10000;
constexpr float kRegionSize = 20.f;

void BM_RegionTrackerRefresh(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));  // regions per side
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    Engine::Layers::SetName(14, "Query_Region");
    LevelRegion& level = Engine::GameObject::Create("Regions").AddComponent<LevelRegion>();
    // Lays side x side squares edge to edge from the origin: 4 gives 16 regions over 80 units, 16
    // gives 256 regions over 320 units.
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            RegionData region;
            region.regionName = "R" + std::to_string(i) + "_" + std::to_string(j);
            // Priorities run from 0 to 2, and two regions that share an edge never have the same
            // one, so a point on the border has a clear winner by priority.
            region.priority = (i + j) % 3;
            const float x0 = i * kRegionSize, z0 = j * kRegionSize;
            // The corners go around the square in order at height 0.
            region.quads.push_back({{x0, 0.f, z0},
                                    {x0, 0.f, z0 + kRegionSize},
                                    {x0 + kRegionSize, 0.f, z0 + kRegionSize},
                                    {x0 + kRegionSize, 0.f, z0}});
            level.regionsData.push_back(region);
        }
    RegionTracker& tracker = Engine::GameObject::Create("Hero").AddComponent<RegionTracker>();
    long changes = 0;
    // Counts the enters of all iterations together; the total is divided by the iterations at the
    // end.
    tracker.OnRegionEnter.Add([&changes](const RegionData&) { ++changes; });
    Engine::Application::Tick(1.f / 60.f);  // the level builds its colliders

    // A walk of small steps, so that most refreshes stay in the same region, as a hero's do.
    Engine::Random::InitState(9);
    const float extent = side * kRegionSize;
    // The points are worked out before timing starts, so random numbers and clamping do not count
    // as refresh time.
    std::vector<Vector3> walk(kRefreshes);
    Vector3 at{extent * 0.5f, 0.f, extent * 0.5f};
    for (Vector3& p : walk) {
        // A step is at most 1 unit on each axis against squares of 20, and the clamp keeps the
        // walk on the regions however long it drifts one way.
        at.x = std::clamp(at.x + Engine::Random::Range(-1.f, 1.f), 0.f, extent);
        at.z = std::clamp(at.z + Engine::Random::Range(-1.f, 1.f), 0.f, extent);
        p = at;
    }

    Engine::Transform& hero = tracker.transform();
    long before = 0;
    bool measured = false;
    for (auto _ : state) {
        // Read when the first iteration begins, so allocations made by the setup or by starting
        // the loop are left out.
        if (!measured) before = AllocationCount();
        for (const Vector3& p : walk) {
            hero.SetPosition(p);
            tracker.RefreshRegion();
        }
        measured = true;
    }
    // For example, 50,000 allocations over 5 iterations of 10,000 refreshes give 1 per refresh.
    state.counters["allocs_per_refresh"] = static_cast<double>(AllocationCount() - before) /
                                           (static_cast<double>(state.iterations()) * kRefreshes);
    // Between iterations the hero jumps from the last point back to the first, and an enter caused
    // by that jump is counted too.
    state.counters["entries_per_walk"] =
        static_cast<double>(changes) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRefreshes);
    // Runs while the counter is still in scope, because the tracker's callback holds a reference
    // to it.
    Engine::Application::Reset();
}
BENCHMARK(BM_RegionTrackerRefresh)
    ->Arg(4)
    ->Arg(16)
    ->ArgName("regions_per_side")
    ->Unit(benchmark::kMillisecond);

}  // namespace
