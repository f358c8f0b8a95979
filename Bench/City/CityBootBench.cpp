// Booting a 100 x 100 level with the player's city: the generator builds the grid, the boot seeds 30 tiers
// with their construction data, the tiers unlock, then a save of 500 buildings is loaded, each registration
// running the unlock check and growing the territory. Compared with the same boot without buildings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Bench/World/BenchLevel.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/CellState.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelGenerator.h"
#include "Game/World/LevelManager.h"

namespace {

using Engine::GameObject;
using Engine::Vector2Int;

constexpr int kTiers = 30;

// Hands the city its save on the level's end event, as the save manager does.
class BenchSave : public Engine::Behaviour {
public:
    std::vector<PlayerCity::SavedBuilding> buildings;

    void Awake() override {
        Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationEnd, this, &BenchSave::Load);
    }
    void OnDestroy() override {
        Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationEnd, this, &BenchSave::Load);
    }
    void Load() {
        if (auto* city = Engine::FindObjectOfType<PlayerCity>()) city->Load(buildings, {});
    }
};

// Tiers are rings around the level's centre, one every two cells, over the walkable land; the centre is
// the player's city. Every tenth tier cell offers the farm.
void SeedTiers(LevelGenerationData& level) {
    const int centre = level.levelSize.x / 2;
    for (int y = 0; y < level.levelSize.y; ++y)
        for (int x = 0; x < level.levelSize.x; ++x) {
            LevelGenerationData::CellData& record = level.cellData[level.GetIndex({x, y})];
            if (!Terrain::IsWalkable(record.terrain)) continue;
            const int ring = std::max(std::abs(x - centre), std::abs(y - centre)) / 2;
            if (ring >= kTiers) continue;
            record.tierId = ring + 1;
            record.cityId = ring == 0 ? 1 : 0;
            record.constructionDataKey = (x + y) % 10 == 0 ? 7 : 0;
        }
}

void BM_BootCity(benchmark::State& state) {
    Engine::Console::SetStderrEnabled(false);
    const int buildingCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::Reset();
        auto level = std::make_unique<LevelGenerationData>();
        FillLevel(*level, 100);
        SeedTiers(*level);
        Engine::Material material;
        GameObject& cellTemplate = GameObject::CreateTemplate("Cell");
        cellTemplate.AddComponent<Quorvel::HexMap::HexCell>();
        cellTemplate.AddComponent<CellState>();
        cellTemplate.AddComponent<Engine::MeshFilter>();
        cellTemplate.AddComponent<Engine::MeshRenderer>().sharedMaterials = {&material, &material};
        GameObject& farm = GameObject::CreateTemplate("Farm");
        farm.AddComponent<Building>().upgrade = std::make_unique<HealthUpgrade>();
        auto catalogue = std::make_unique<ConstructionDataList>();
        ConstructionData farmData;
        farmData.identifier = 7;
        farmData.title = "Farm";
        farmData.prefabBuilding = &farm;
        farmData.costs = {{Resource::ResourceType::AppleWood, 3}};
        catalogue->upgradesConstructionDatas = {farmData};
        Engine::Resources::Register("Quorvel/ConstructionDataList", std::move(catalogue));

        auto& grid = GameObject::Create("Grid").AddComponent<Quorvel::HexMap::HexGrid>();
        grid.cellPrefab = &cellTemplate;
        auto& generator = GameObject::Create("Generator").AddComponent<LevelGenerator>();
        generator.levelGenerationData = level.get();
        auto& city = GameObject::Create("City").AddComponent<PlayerCity>();
        for (int tier = 1; tier <= kTiers; ++tier) city.tierList.push_back({tier, (tier - 1) * 17, {}, {}});
        auto& save = GameObject::Create("Save").AddComponent<BenchSave>();
        // The saved buildings stand on the first tier cells in row-major order (grid coordinates).
        for (int y = 0; y < 100 && static_cast<int>(save.buildings.size()) < buildingCount; ++y)
            for (int x = 0; x < 100 && static_cast<int>(save.buildings.size()) < buildingCount; ++x)
                if (level->cellData[level->GetIndex({x, y})].tierId > 0)
                    save.buildings.push_back({&farm, {x + 1, y + 1}});
        auto& manager = GameObject::Create("Level").AddComponent<LevelManager>();
        manager.grid = &grid;
        state.ResumeTiming();

        Engine::Application::Tick(1.f / 60.f);  // the level manager boots in its start
        benchmark::DoNotOptimize(city.BuildingCount());

        state.PauseTiming();
        state.counters["buildings"] = city.BuildingCount();
        state.counters["active tiers"] = static_cast<double>(city.ActiveTiers().size());
        state.counters["territory"] = city.Territory().Count();
        Engine::Application::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootCity)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
