// Booting a 100 x 100 level: grid, painted cells, cell states, colliders and carving obstacles, then the
// frame that applies the collider removals.
#include <benchmark/benchmark.h>

#include "Bench/World/BenchLevel.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerationData.h"
#include "Game/World/LevelGenerator.h"

namespace {

using Engine::GameObject;

void BM_BootLevel(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::Reset();
        auto level = std::make_unique<LevelGenerationData>();
        FillLevel(*level, size);
        Engine::Material material;
        GameObject& cellTemplate = GameObject::CreateTemplate("Cell");
        cellTemplate.AddComponent<Quorvel::HexMap::HexCell>();
        cellTemplate.AddComponent<CellState>();
        cellTemplate.AddComponent<Engine::MeshFilter>();
        cellTemplate.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        auto& grid = GameObject::Create("Grid").AddComponent<Quorvel::HexMap::HexGrid>();
        grid.cellPrefab = &cellTemplate;
        auto& generator = GameObject::Create("Generator").AddComponent<LevelGenerator>();
        generator.levelGenerationData = level.get();
        state.ResumeTiming();

        generator.GenerateLevel(&grid, -1);
        Engine::Application::Tick(1.f / 60.f);
        benchmark::DoNotOptimize(grid.Cells().data());

        state.PauseTiming();
        Engine::Application::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootLevel)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
