// The city display on a 100 x 100 level whose territory holds 2,000 cells, the first tier, with the ring
// around it as the next tier: building the whole display (markers, fence, signs, crossroads, minions), and
// refreshing it as a territory change does when nothing has moved. Time and heap allocations per item.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Bench/World/AllocationCounter.h"
#include "Bench/World/BenchLevel.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/MinionCityWalker.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/CellState.h"
#include "Game/World/Director.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"

namespace {

using Engine::GameObject;

constexpr int kTerritory = 2000;

// The walkable cells nearest the centre (by ring, then row-major) form the territory and tier 1; the next
// two rings of walkable cells form tier 2.
void SeedCity(LevelGenerationData& level) {
    const int size = level.levelSize.x;
    const int centre = size / 2;
    std::vector<std::pair<int, int>> byRing;  // (ring, index)
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (Terrain::IsWalkable(level.cellData[level.GetIndex({x, y})].terrain))
                byRing.emplace_back(std::max(std::abs(x - centre), std::abs(y - centre)),
                                    level.GetIndex({x, y}));
    std::stable_sort(byRing.begin(), byRing.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int lastRing = byRing[kTerritory - 1].first;
    for (size_t i = 0; i < byRing.size(); ++i) {
        LevelGenerationData::CellData& record = level.cellData[static_cast<size_t>(byRing[i].second)];
        if (static_cast<int>(i) < kTerritory) {
            record.cityId = 1;
            record.tierId = 1;
            record.constructionDataKey = 0;
        } else if (byRing[i].first <= lastRing + 2) {
            record.tierId = 2;
        }
    }
}

struct CityScene {
    std::unique_ptr<LevelGenerationData> level = std::make_unique<LevelGenerationData>();
    Engine::Material material;
    PlayerCity* city = nullptr;
    CityDisplay* display = nullptr;

    CityScene() {
        FillLevel(*level, 100);
        SeedCity(*level);
        GameObject& cellTemplate = GameObject::CreateTemplate("Cell");
        cellTemplate.AddComponent<Quorvel::HexMap::HexCell>();
        cellTemplate.AddComponent<CellState>();
        cellTemplate.AddComponent<Engine::MeshFilter>();
        cellTemplate.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        auto& grid = GameObject::Create("Grid").AddComponent<Quorvel::HexMap::HexGrid>();
        grid.cellPrefab = &cellTemplate;
        GameObject::Create("Generator").AddComponent<LevelGenerator>().levelGenerationData = level.get();
        city = &GameObject::Create("City").AddComponent<PlayerCity>();
        city->tierList = {{1, 0, {}, {}}, {2, 5, {}, {}}};
        GameObject::Create("Director").AddComponent<Director>();
        GameObject::Create("Level").AddComponent<LevelManager>().grid = &grid;
        Engine::Application::Tick(1.f / 60.f);  // boots the level

        // Added after the boot, so that each benchmark builds the display when it chooses.
        display = &city->gameObject().AddComponent<CityDisplay>();
        display->buildingFrontier = &GameObject::CreateTemplate("Fence");
        display->lockedTierDisplay = {&GameObject::CreateTemplate("SignA"),
                                      &GameObject::CreateTemplate("SignB")};
        display->lockedIconPrefab = &GameObject::CreateTemplate("Lock");
        display->crossroadPrefab = &GameObject::CreateTemplate("Crossroad");
        GameObject& minion = GameObject::CreateTemplate("Minion");
        minion.AddComponent<MinionCityWalker>();
        display->minionPrefab = &minion;
        display->minionThresholds = {{10, 5}, {1000, 20}};
    }
};

void Report(benchmark::State& state, const CityScene& scene, long allocated) {
    int fences = 0, signs = 0;
    for (const auto& entry : scene.display->DisplayedFrontiers()) {
        fences += entry.type == CityDisplay::FrontierType::Building;
        signs += entry.type == CityDisplay::FrontierType::LockedTier;
    }
    state.counters["territory"] = scene.city->Territory().Count();
    state.counters["fence pieces"] = fences;
    state.counters["signs"] = signs;
    state.counters["crossroads"] = static_cast<double>(scene.display->CurrentPathways().size());
    state.counters["minions"] = static_cast<double>(scene.display->CurrentMinions().size());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

// Everything from nothing, as at the level's start.
void BM_CityDisplayBuild(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    long allocated = 0;
    std::unique_ptr<CityScene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();
        Engine::Application::Reset();
        scene = std::make_unique<CityScene>();
        state.ResumeTiming();
        const long before = AllocationCount();
        scene->display->InitializeDisplay();
        allocated += AllocationCount() - before;
    }
    Report(state, *scene, allocated);
    scene.reset();
    Engine::Application::Reset();
}
BENCHMARK(BM_CityDisplayBuild)->Unit(benchmark::kMillisecond);

// What a territory change redraws, with nothing new to place: the fence cleared and laid again, the
// crossroads looked up, the lock numbers written.
void BM_CityDisplayRefresh(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    Engine::Application::Reset();
    CityScene scene;
    scene.display->InitializeDisplay();
    long allocated = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        scene.display->DisplayPathways();
        scene.display->ClearDisplayedFrontier(CityDisplay::FrontierType::Building);
        scene.display->DisplayBuildingFrontiers();
        scene.display->RefreshLockNumber();
        allocated += AllocationCount() - before;
    }
    Report(state, scene, allocated);
    Engine::Application::Reset();
}
BENCHMARK(BM_CityDisplayRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
