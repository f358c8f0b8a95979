// World position -> cell: the exact conversion alone, and the grid lookup that returns the cell.
#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"

namespace {

using Engine::Vector2Int;
using Engine::Vector3;
using Quorvel::HexMap::HexGrid;

constexpr int kPoints = 1000000;

// Points spread over a 100 x 100 grid of cell size 2 and a little beyond its edges.
std::vector<Vector3> Points() {
    // The fixed seed gives the same points on each call, so the two benchmarks and both argument
    // values can be compared.
    Engine::Random::InitState(7);
    std::vector<Vector3> points(kPoints);
    for (Vector3& p : points)
        p = {Engine::Random::Range(-4.f, 350.f), 0.f, Engine::Random::Range(-4.f, 300.f)};
    return points;
}

void BM_WorldPosToGridCoord(benchmark::State& state) {
    const std::vector<Vector3> points = Points();
    const bool inversed = state.range(0) != 0;
    for (auto _ : state) {
        // The sum uses both coordinates of each result and is handed to DoNotOptimize, so the
        // compiler cannot drop the conversions.
        long sum = 0;
        for (const Vector3& p : points) {
            const Vector2Int c = HexGrid::WorldPosToGridCoord(p, 2.f, 0.f, inversed);
            sum += c.x + c.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_WorldPosToGridCoord)->Arg(0)->Arg(1)->ArgName("inversed")->Unit(benchmark::kMillisecond);

void BM_GetCellWithWorldPos(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    HexGrid& grid = Engine::GameObject::Create("Grid").AddComponent<HexGrid>();
    // The size has to be set before GenerateGrid, which takes no arguments and reads it from the
    // grid.
    grid.gridWidth = 100;
    grid.gridHeight = 100;
    grid.GenerateGrid();
    const std::vector<Vector3> points = Points();
    for (auto _ : state) {
        long found = 0;
        // Adds 1 for a point with a cell and 0 for one without, so points beyond the edges cost
        // their lookup as well and the result is still used.
        for (const Vector3& p : points) found += grid.GetCellWithWorldPos(p) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    // Counts points rather than passes, so the reported rate is lookups per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
    Engine::Application::Reset();
}
BENCHMARK(BM_GetCellWithWorldPos)->Unit(benchmark::kMillisecond);

}  // namespace
