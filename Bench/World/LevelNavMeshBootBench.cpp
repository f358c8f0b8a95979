// Booting a 100 x 100 level the way the world scene does: the level manager has the generator build the
// grid, cells, colliders and carving obstacles, then builds the navigation surface over the walkable cells.
#include <benchmark/benchmark.h>

#include "Bench/World/BenchLevel.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"

namespace {

using Engine::GameObject;

void BM_BootLevelWithNavMesh(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int size = static_cast<int>(state.range(0));
    int triangles = 0, tiles = 0;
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
        GameObject::Create("Generator").AddComponent<LevelGenerator>().levelGenerationData = level.get();
        // As the world scene authors it.
        auto& surface = GameObject::Create("NavMesh").AddComponent<Engine::NavMeshSurface>();
        surface.voxelSize = 0.25f;
        surface.tileSize = 64;
        GameObject::Create("LevelManager").AddComponent<LevelManager>().grid = &grid;
        state.ResumeTiming();

        // The manager boots the level when it starts, in this first frame.
        Engine::Application::Tick(1.f / 60.f);
        benchmark::DoNotOptimize(grid.Cells().data());

        state.PauseTiming();
        if (const Engine::NavMeshData* data = Engine::NavigationSystem::Get().data()) {
            triangles = static_cast<int>(Engine::NavMesh::CalculateTriangulation().indices.size() / 3);
            tiles = data->TileCount();
        }
        Engine::Application::Reset();
        state.ResumeTiming();
    }
    state.counters["triangles"] = triangles;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BootLevelWithNavMesh)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
