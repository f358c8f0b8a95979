// Path searches across a 100 x 100 grid with a fifth of its cells blocked, between random open cells.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "Bench/World/AllocationCounter.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/HexMap/HexGridPathFinder.h"

namespace {

using Engine::Vector2Int;
using Quorvel::HexMap::HexCell;
using Quorvel::HexMap::HexGrid;
using Quorvel::HexMap::HexGridPathFinder;

constexpr int kSize = 100;
constexpr int kSearches = 1000;

// Generates the grid, the blocked cells and the end points before the clock starts, so that
// iterations repeat the same 1,000 searches.
void BM_PathFind(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    HexGrid& grid = Engine::GameObject::Create("Grid").AddComponent<HexGrid>();
    grid.gridWidth = kSize;
    grid.gridHeight = kSize;
    grid.GenerateGrid();

    Engine::Random::InitState(3);
    std::vector<char> blocked(kSize * kSize);
    // Each cell is blocked with a chance of 20 in 100, so the share is close to a fifth, not
    // exact.
    for (char& b : blocked) b = Engine::Random::Range(0, 100) < 20;
    // Redraws until it hits an open cell, so it needs at least one to finish.
    auto open = [&] {
        for (;;) {
            const Vector2Int c{Engine::Random::Range(0, kSize), Engine::Random::Range(0, kSize)};
            if (!blocked[grid.GetIndex(c)]) return c;
        }
    };
    std::vector<std::pair<Vector2Int, Vector2Int>> ends(kSearches);
    // Braces evaluate left to right, which fixes the start as the first draw. Both ends are open,
    // but they may coincide or be walled off from each other.
    for (auto& e : ends) e = {open(), open()};
    const HexGridPathFinder::Walkable walkable = [&](const HexCell& cell) {
        return !blocked[grid.GetIndex(cell.Coordinate())];
    };

    long found = 0;
    long cells = 0;
    // Read after the setup, so the grid's own allocations don't count.
    const long before = AllocationCount();
    for (auto _ : state) {
        for (const auto& [start, end] : ends) {
            const auto path = HexGridPathFinder::PathFind(&grid, start, end, walkable);
            // An empty path counts as not found, so the counter is the share of searches that
            // succeeded, and failures pull the average path length down.
            found += !path.empty();
            cells += static_cast<long>(path.size());
        }
    }
    const double searches = static_cast<double>(state.iterations()) * kSearches;
    state.counters["found"] = static_cast<double>(found) / searches;
    state.counters["path_cells"] = static_cast<double>(cells) / searches;
    state.counters["allocs_per_search"] = static_cast<double>(AllocationCount() - before) / searches;
    state.SetItemsProcessed(state.iterations() * kSearches);
    Engine::Application::Reset();
}
BENCHMARK(BM_PathFind)->Unit(benchmark::kMillisecond);

}  // namespace
