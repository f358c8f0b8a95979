// The level slot of a played 100 x 100 level written and read synchronously through the save system: 500
// buildings, 40 sites under way with their payments, 100 keys in the level inventory, chests, doors,
// battles and tolls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Game/City/Inventory.h"
#include "Game/City/InventoryItem.h"
#include "Game/World/PersistentLevelData.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace {

using Quorvel::Save::SaveSystem;
using Record = PersistentLevelData;
using Kind = Resource::ResourceType;

// Writes the played level's entries at every save and counts what a load gives back.
class PlayedLevel : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    // Built once in the constructor, so the saves and loads work on the same fixed content and
    // making it costs them nothing.
    Record level;
    // Set by Load to the number of buildings plus inventory items, not added up, so it shows the
    // latest load alone. A full load gives 500 + 100 = 600.
    std::size_t restored = 0;

    PlayedLevel() {
        // Keys cycle through 1 to 12 and the cells fill rows 20 to 24, so no two buildings share a
        // cell. For i = 250 the key is 11 and the cell is (50, 22).
        for (int i = 0; i < 500; ++i) level.AddBuildingData(1 + i % 12, {i % 100, 20 + i / 100});
        for (int i = 0; i < 40; ++i) {
            Record::ConstructionStateData site;
            site.constructionKey = 1 + i % 12;
            // Row 60 keeps the sites clear of the building rows.
            site.cell = {i, 60};
            for (const Kind kind : {Kind::Stone, Kind::AppleWood, Kind::Topaz})
                site.container.resources.push_back({kind, i % 7, 10});
            level.currentConstruction.push_back(site);
        }
        Inventory keys;
        // The names differ from key to key, because the load benchmark expects 100 separate items
        // back.
        for (int i = 0; i < 100; ++i)
            keys.AddItem(*ItemKey::CreateItemKey("Biome" + std::to_string(i), ItemKey::KeyColor::Red));
        level.SaveLevelInventory(keys);
        for (int i = 0; i < 30; ++i) level.AddChestData("Chest" + std::to_string(i), i % 2 == 0);
        for (int i = 0; i < 20; ++i)
            level.AddDoorData("Door" + std::to_string(i), "Biome" + std::to_string(i), i < 5);
        for (int i = 0; i < 10; ++i) level.AddBattleData(Record::BattleData::BattleState::Finished);
        for (int i = 0; i < 10; ++i) level.AddShortcutState("Toll" + std::to_string(i), i % 3 == 0);
    }

    // Copies the containers one by one into the record that the save system passes in. These
    // copies are part of a save, so their cost belongs to the measured time.
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override {
        Record* record = data->Get<Record>();
        record->constructedBuildings = level.constructedBuildings;
        record->currentConstruction = level.currentConstruction;
        record->levelInventory = level.levelInventory;
        record->chestsState = level.chestsState;
        record->doorsState = level.doorsState;
        record->battlesData = level.battlesData;
        record->shortcutsState = level.shortcutsState;
    }
    // Takes just two sizes and rebuilds nothing, which keeps the receiving side small next to the
    // reading of the slot.
    void Load(Quorvel::Save::PersistentData& data) override {
        const Record* record = data.Get<Record>();
        restored = record->ConstructedBuildings().size() + record->LevelInventory().Items().size();
    }
};

struct Slot {
    std::filesystem::path folder;
    PlayedLevel* level = nullptr;

    // The data folder goes into the environment before the level exists and before the first save,
    // since the benchmarks expect the slot file in that folder.
    Slot() {
        Engine::Console::SetStderrEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "vandrel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so after a successful call
        // the pattern holds the name of the new folder.
        if (mkdtemp(pattern.data())) folder = pattern;
        setenv("VANDREL_DATA_DIR", folder.c_str(), 1);
        Engine::Application::Reset();
        level = &Engine::GameObject::Create("Level").AddComponent<PlayedLevel>();
        // Comes after the level component is created, so that the refreshed cache can take it in.
        SaveSystem::ForceRefreshPersistentCache();
    }
    ~Slot() {
        // The objects go before the folder that their saves were written to.
        Engine::Application::Reset();
        // With an error code remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_SavePlayedLevel(benchmark::State& state) {
    Slot slot;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SaveSystem::SavePersistent<Record>("PersistentLevel1", 2, state.range(0) != 0));
    // Read after the timed loop, so it gives the size of the last file written and needs at least
    // one finished save.
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(slot.folder / "PersistentLevel1.qvd"));
}
BENCHMARK(BM_SavePlayedLevel)->Arg(0)->Arg(1)->ArgName("backup")->Unit(benchmark::kMillisecond);

void BM_LoadPlayedLevel(benchmark::State& state) {
    Slot slot;
    // Gives the loads a file to read; it runs before the loop and is not timed.
    SaveSystem::SavePersistent<Record>("PersistentLevel1", 2, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveSystem::LoadPersistent<Record>("PersistentLevel1", false));
    // 600 is the 500 buildings plus the 100 keys. A load that fails quickly would otherwise pass
    // for a fast one.
    if (slot.level->restored != 600) state.SkipWithError("the load did not give the level back");
}
BENCHMARK(BM_LoadPlayedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
