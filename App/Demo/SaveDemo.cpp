/*
 * Saves the running level, loads the world scene again from that save and compares the two as
 * lists of named text lines. LevelParts::Read describes the live scene and AddRecordParts appends
 * what is taken from the stored record; SaveAndRebootLevel runs the pair once before the reload
 * and once after it, then matches the lists by index. UseFreshDataFolder has to come before the
 * first save, because the folder it remembers in dataFolder is both where the run keeps its slot
 * and what gets deleted at the end.
 */
#include "App/Demo/SaveDemo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Building.h"
#include "Game/City/Chest.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/InventoryItem.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace Demo {
namespace {

using Quorvel::Save::SaveSystem;

std::filesystem::path dataFolder;

std::string At(const Quorvel::HexMap::HexCell* cell) {
    if (!cell) return "(no cell)";
    const Engine::Vector2Int c = cell->Coordinate();
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// Joins with a comma and a space, so "12" and "13" become "12, 13"; an empty list becomes "none",
// so a part with nothing in it still has a value to compare.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text.empty() ? "none" : text;
}

std::string Slots(const std::vector<ResourceValue>& values) {
    std::vector<std::string> slots;
    for (const ResourceValue& value : values)
        slots.push_back(Resource::TypeName(value.Type()) + " " + std::to_string(value.current) + "/" +
                        std::to_string(value.maximum));
    return Join(slots);
}

// Goes through ResourcesContainerData so that the wallet and the payments of sites are listed in
// one form, such as 3/10 after the type name for a current value of 3 and a maximum of 10; a
// missing container reads as unpaid.
std::string Payment(const ResourcesContainer* container) {
    if (!container) return "unpaid";
    return Slots(ResourcesContainerData(*container).GetResourceValues());
}

// What the slot keeps of the level, one line per part, read from the live scene.
struct LevelParts {
    std::vector<std::pair<std::string, std::string>> parts;

    void Add(std::string name, std::string value) { parts.emplace_back(std::move(name), std::move(value)); }

    // The order of the Add calls must be the same in both readings, since parts are later paired
    // by position. Lists are compared as joined text, so the same buildings or chests in a
    // different order count as a difference.
    static LevelParts Read() {
        LevelParts level;
        const PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
        level.Add("wallet", hero && hero->Wallet() ? Payment(hero->Wallet()) : "no hero");
        const PlayerCity* city = Engine::FindObjectOfType<PlayerCity>();
        level.Add("territory", city ? std::to_string(city->Territory().Count()) + " cells" : "no city");
        std::vector<std::string> tiers, buildings, sites;
        if (city) {
            for (const int32_t tier : city->ActiveTiers()) tiers.push_back(std::to_string(tier));
            for (const Building* building : city->Buildings())
                buildings.push_back(building->gameObject().name() + " on " + At(building->Cell()));
            for (const PlayerCity::Construction& site : city->ConstructionSites())
                if (site.IsValid())
                    sites.push_back(At(site.cell.get()) + " paid " + Payment(site.site->PaymentContainer()));
        }
        level.Add("unlocked tiers", Join(tiers));
        level.Add("buildings", Join(buildings));
        level.Add("sites", Join(sites));
        std::vector<std::string> keys, chests;
        if (const PlayerLevelState* state = Engine::FindObjectOfType<PlayerLevelState>())
            for (const InventoryItem* item : state->GetInventory().Items())
                if (const auto* key = dynamic_cast<const ItemKey*>(item)) keys.push_back(key->KeyId());
        // The save keeps the chests in play; the tutorial's chest leaves the level with the tutorial.
        for (const Chest* chest : Engine::FindObjectsOfType<Chest>())
            if (!chest->avoidSave)
                chests.push_back(chest->gameObject().name() + (chest->IsOpened() ? " opened" : " closed"));
        level.Add("inventory keys", Join(keys));
        level.Add("chests", Join(chests));
        return level;
    }
};

// The record's own lists for the parts whose owners are not in the scene yet.
void AddRecordParts(LevelParts& level, const PersistentLevelData* record) {
    // Without a record neither line is added. If that happens only after the reload, battles and
    // tolls find no counterpart and are reported as missing.
    if (!record) return;
    std::vector<std::string> battles, tolls;
    for (const PersistentLevelData::BattleData& battle : record->BattlesData())
        battles.push_back(battle.State() == PersistentLevelData::BattleData::BattleState::Finished ? "won"
                                                                                                   : "open");
    for (const PersistentLevelData::ShortcutState& toll : record->shortcutsState)
        tolls.push_back(toll.KeyId());
    level.Add("battles", Join(battles));
    level.Add("tolls", Join(tolls));
}

void PayPart(ConstructionSite* site, const Quorvel::HexMap::HexCell* cell) {
    if (!site || !site->PaymentContainer()) return;
    const std::vector<ResourceValue*> slots = site->PaymentContainer()->CurrentValues();
    // The slot must take more than one unit: with a maximum of 1 this unit alone would fill it and
    // leave no payment under way in it.
    if (!slots.empty() && slots[0]->maximum > 1) site->PaymentContainer()->AddResource(slots[0]->Type(), 1);
    std::printf("  save: a site left part paid on %s\n", At(cell).c_str());
}

// Leaves one site of the city part paid, so that the slot holds a payment under way: a site the play
// opened, else a new one.
void StartHalfPaidSite() {
    PlayerCity* city = Engine::FindObjectOfType<PlayerCity>();
    if (!city) return;
    for (const PlayerCity::Construction& open : city->ConstructionSites())
        if (open.IsValid()) return PayPart(open.site.get(), open.cell.get());
    for (Quorvel::HexMap::HexCell* cell : city->RetrieveAllConstructibleCells()) {
        const std::optional<ConstructionData> data = city->GetConstructionData(cell);
        // A new site goes on the first cell that has construction data and is unlocked; if no cell
        // qualifies, the level is saved without one being added.
        if (!data || !city->IsUnlocked(cell)) continue;
        return PayPart(city->CreateConstructionSite(*cell, *data, false), cell);
    }
}

}  // namespace

std::unique_ptr<PersistentLevelData> SlotRecord(const std::string& slot, bool useBackup) {
    return SaveSystem::LoadSerializedData(slot, useBackup).Unserialize<PersistentLevelData>();
}

void UseFreshDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrel-level-XXXXXX").string();
    // mkdtemp writes the unique name over the six X in place, hence the writable data(). If it
    // fails, dataFolder and the environment stay as they were and nothing is removed later.
    if (!mkdtemp(pattern.data())) return;
    dataFolder = pattern;
    setenv("VANDREL_DATA_DIR", pattern.c_str(), 1);
}

int SaveAndRebootLevel(float frameTime) {
    if (!SaveManager::IsValid()) {
        std::printf("  save: no save manager in the scene\n");
        return 1;
    }
    StartHalfPaidSite();
    Tick(frameTime);
    SaveManager& manager = *SaveManager::Instance();
    // Kept as a copy because the name is needed again after the reload, when this manager is no
    // longer used.
    const std::string slot = manager.GetCurrentPersistentDataSaveName();
    const SaveSystem::DataOperation saved = manager.SaveCurrentLevelPersistentData();
    const auto record = SlotRecord(slot, manager.backupManagementEnabled);
    std::printf("  save: level slot %s written: %s, version %d\n", slot.c_str(), SaveManager::NameOf(saved),
                record ? record->Version() : -1);
    // No frame runs between the save and this reading, so the scene still is what was saved.
    LevelParts before = LevelParts::Read();
    AddRecordParts(before, record.get());

    // The world again, in the same process, from that slot.
    Engine::SceneManager::LoadScene("World");
    for (int frame = 0; frame < 3; ++frame) Tick(frameTime);
    std::unique_ptr<PersistentLevelData> again;
    if (SaveManager::IsValid()) {
        SaveManager& rebooted = *SaveManager::Instance();
        // Saving again turns the restored state back into a record, which gives battles and tolls
        // from the reloaded level to set against the first ones.
        rebooted.SaveCurrentLevelPersistentData();
        again = SlotRecord(slot, rebooted.backupManagementEnabled);
    }
    LevelParts after = LevelParts::Read();
    AddRecordParts(after, again.get());

    // A failed save counts as one difference by itself, so the result is not 0 even when the texts
    // match.
    int differences = saved == SaveSystem::DataOperation::Success ? 0 : 1;
    for (std::size_t index = 0; index < before.parts.size(); ++index) {
        // The word missing becomes a temporary string that the reference keeps alive until the end
        // of this pass of the loop.
        const std::string& restored = index < after.parts.size() ? after.parts[index].second : "missing";
        const bool same = restored == before.parts[index].second;
        differences += !same;
        if (same)
            std::printf("  restored %s: %s\n", before.parts[index].first.c_str(), restored.c_str());
        else
            std::printf("  restored %s DIFFERS: saved %s, restored %s\n", before.parts[index].first.c_str(),
                        before.parts[index].second.c_str(), restored.c_str());
    }
    std::printf("  save: %d of %d parts restored as saved\n",
                static_cast<int>(before.parts.size()) - differences, static_cast<int>(before.parts.size()));
    if (!dataFolder.empty()) {
        // With an error code remove_all reports a failure through it instead of throwing, so the
        // result is still returned.
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }
    return differences;
}

}  // namespace Demo
