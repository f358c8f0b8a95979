// Booting a 100 x 100 level: grid, painted cells, cell states, colliders and carving obstacles, then the
// frame that applies the collider removals.
#include <benchmark/benchmark.h>

#include "Bench/World/BenchLevel.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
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

// The world scene before its generation: a grid with its cell template and a generator holding the level.
struct WorldScene {
    std::unique_ptr<LevelGenerationData> level = std::make_unique<LevelGenerationData>();
    Engine::Material material;
    Quorvel::HexMap::HexGrid* grid = nullptr;
    LevelGenerator* generator = nullptr;

    explicit WorldScene(int size) {
        FillLevel(*level, size);
        GameObject& cellTemplate = GameObject::CreateTemplate("Cell");
        cellTemplate.AddComponent<Quorvel::HexMap::HexCell>();
        cellTemplate.AddComponent<CellState>();
        cellTemplate.AddComponent<Engine::MeshFilter>();
        cellTemplate.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        grid = &GameObject::Create("Grid").AddComponent<Quorvel::HexMap::HexGrid>();
        grid->cellPrefab = &cellTemplate;
        generator = &GameObject::Create("Generator").AddComponent<LevelGenerator>();
        generator->levelGenerationData = level.get();
    }
};

void BM_BootLevel(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::Reset();
        WorldScene scene(size);
        state.ResumeTiming();

        scene.generator->GenerateLevel(scene.grid, -1);
        Engine::Application::Tick(1.f / 60.f);
        benchmark::DoNotOptimize(scene.grid->Cells().data());

        state.PauseTiming();
        Engine::Application::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootLevel)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// One frame of the booted world scene with nothing happening in it: what the level costs by its size.
void BM_SteadyWorldFrame(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    WorldScene scene(static_cast<int>(state.range(0)));
    scene.generator->GenerateLevel(scene.grid, -1);
    for (int i = 0; i < 10; ++i) Engine::Application::Tick(1.f / 60.f);
    // One frame of 1/50 s runs exactly one fixed step.
    const float frame = Engine::Time::fixedDeltaTime();
    for (auto _ : state) Engine::Application::Tick(frame);
    Engine::Application::Reset();
}
BENCHMARK(BM_SteadyWorldFrame)->Arg(32)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
