/*
 * Turns live game objects into plain entries of the level record and finds them again by name. The
 * building, site and battle writers simply append, while doors, chests, shortcuts and mortal
 * opponents first pass a duplicate check on their key. The keyed lookups scan a list from the
 * front and return a copy, or a default entry when nothing matches. OnRead filters enumeration
 * values after a load: it removes bad keyed entries but only resets bad battles, because a battle
 * is known by its position alone.
 */
#include "Game/World/PersistentLevelData.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/City/Building.h"
#include "Game/City/Chest.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/HexMap/HexCell.h"

namespace {

// `id` is a predicate run on the entries, not a key value, so each list brings its own idea of a
// match: two names for a door, one for the others.
template <class Entry, class Id>
bool HasEntry(const std::vector<Entry>& entries, Id id) {
    return std::any_of(entries.begin(), entries.end(), id);
}

// Drops the entries of `list` whose enumeration `state` read a number outside it, each with an error that
// names the member and the entry.
template <class Entry, class State>
void DropUnknownStates(std::vector<Entry>& list, const char* member, State Entry::*state,
                       std::initializer_list<State> known) {
    // Walking from the back means an erase shifts only entries already checked, and the logged
    // index is still the position in the list as read. With bad entries at 1 and 3, 3 goes first
    // and 1 is still 1. The test comes before the decrement, so an empty list never enters the
    // body.
    for (std::size_t index = list.size(); index-- > 0;) {
        const State value = list[index].*state;
        if (std::find(known.begin(), known.end(), value) != known.end()) continue;
        Engine::Console::LogError("<SAVE> Skipped " + std::string(member) + "[" + std::to_string(index) +
                                  "]: unknown state " + std::to_string(static_cast<int>(value)));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace

// ---- Writers -------------------------------------------------------------------------------------------

void PersistentLevelData::AddBuildingData(const Building& building) {
    // The entry is appended even when something is missing: without a catalogue the key is 0, not
    // the -1 of a default entry, and a building without a cell gets the default coordinate.
    const ConstructionDataList* catalogue = ConstructionDataList::Instance();
    const int32_t key =
        catalogue ? catalogue->GetKeyFromPrefabBuildingName(building.gameObject().name(), true) : 0;
    const Quorvel::HexMap::HexCell* cell = building.Cell();
    AddBuildingData(key, cell ? cell->Coordinate() : Engine::Vector2Int{});
}

void PersistentLevelData::AddConstructionSite(const ConstructionSite& site, Engine::Vector2Int cell) {
    // A site without construction data keeps the key -1, and one without a payment container keeps
    // the default snapshot; neither case stops the entry from being written.
    ConstructionStateData entry;
    if (const ConstructionData* data = site.GetConstructionData()) entry.constructionKey = data->Identifier();
    entry.cell = cell;
    if (const ResourcesContainer* payment = site.PaymentContainer())
        entry.container = ResourcesContainerData(*payment);
    currentConstruction.push_back(std::move(entry));
}

void PersistentLevelData::AddBattleData(const Battle& battle) {
    // A battle not won still gets an entry. Leaving it out would move the later ones down an index
    // and hand their results to the wrong battles.
    AddBattleData(battle.IsWon() ? BattleData::BattleState::Finished : BattleData::BattleState::None);
}

void PersistentLevelData::AddShortcutState(const ShortcutCharacter& shortcut) {
    // Both forms go into the same list under the same kind of key, so a shortcut character and a
    // shortcut button must not share an object name.
    if (const ResourcesContainer* container = shortcut.GetResourcesContainer())
        AddShortcutState(shortcut.gameObject().name(), *container, shortcut.Paid());
    else
        AddShortcutState(shortcut.gameObject().name(), shortcut.Paid());
}

void PersistentLevelData::AddDoorData(const std::string& doorName, const std::string& unlockName,
                                      bool opened) {
    // Only the pair has to be unique: "Gate" with "K1" and "Gate" with "K2" are two doors, while a
    // second "Gate" with "K1" is refused and the first state stays.
    if (HasEntry(doorsState, [&](const DoorState& entry) { return entry.CheckId(doorName, unlockName); })) {
        Engine::Console::LogError("There is multiple door with the combo UnlockId and name :" + doorName +
                                  ", Id:" + unlockName);
        return;
    }
    doorsState.push_back(
        {opened ? DoorState::State::Opened : DoorState::State::Closed, doorName, unlockName});
}

void PersistentLevelData::AddChestData(const Chest& chest) {
    AddChestData(chest.gameObject().name(), chest.IsOpened());
}

void PersistentLevelData::AddChestData(const std::string& chestName, bool opened) {
    // A second entry of the same name could never be read back, since GetChestData stops at the
    // first match.
    if (HasEntry(chestsState, [&](const ChestState& entry) { return entry.chestId == chestName; })) {
        Engine::Console::LogError("There is multiple chests with the unique id " + chestName);
        return;
    }
    chestsState.push_back({opened ? ChestState::State::Opened : ChestState::State::Closed, chestName});
}

void PersistentLevelData::AddShortcutState(const std::string& name, const ResourcesContainer& payment,
                                           bool paid) {
    if (HasEntry(shortcutsState, [&](const ShortcutState& entry) { return entry.keyId == name; })) {
        Engine::Console::LogError("There is multiple shortcuts with the unique id " + name);
        return;
    }
    // The values are matched to the members by position: container, currentState, keyId.
    // Reordering ShortcutState means reordering them here and in the overload below.
    shortcutsState.push_back({ResourcesContainerData(payment),
                              paid ? ShortcutState::State::Opened : ShortcutState::State::Closed, name});
}

void PersistentLevelData::AddShortcutState(const std::string& name, bool opened) {
    if (HasEntry(shortcutsState, [&](const ShortcutState& entry) { return entry.keyId == name; })) {
        Engine::Console::LogError("There is multiple shortcuts with the unique id " + name);
        return;
    }
    // With no container, GetCurrentPaymentState gives an empty list for this entry.
    shortcutsState.push_back(
        {std::nullopt, opened ? ShortcutState::State::Opened : ShortcutState::State::Closed, name});
}

void PersistentLevelData::AddMortalCharacterState(const std::string& name,
                                                  OpponentState::CharacterState state) {
    // The name is checked before the state, so a repeated name is reported as a duplicate even if
    // its state is Unknown.
    if (HasEntry(mortalOpponentsState, [&](const OpponentState& entry) { return entry.keyId == name; })) {
        Engine::Console::LogError("There is multiple mortal characters with the unique id " + name);
        return;
    }
    // Storing Unknown would gain nothing: OnRead drops such an entry, and a lookup that finds none
    // returns Unknown anyway.
    if (state == OpponentState::CharacterState::Unknown) {
        Engine::Console::LogError("Unable to save the state of the character " + name);
        return;
    }
    mortalOpponentsState.push_back({state, name});
}

void PersistentLevelData::SavePlayerInventory(const ResourcesContainer& container) {
    // Unlike the list writers, this replaces whatever snapshot was there, so the last call wins.
    playerInventory = ResourcesContainerData(container);
}

// ---- Readers -------------------------------------------------------------------------------------------

const ResourcesContainerData& PersistentLevelData::PlayerInventory() const {
    // The static gives the returned reference something lasting to refer to when there is no
    // snapshot. A caller still holding it will not see an inventory saved later, so ask again
    // after a save.
    static const ResourcesContainerData empty;
    return playerInventory ? *playerInventory : empty;
}

const InventorySaveData& PersistentLevelData::LevelInventory() const {
    static const InventorySaveData empty;
    return levelInventory ? *levelInventory : empty;
}

PersistentLevelData::DoorState PersistentLevelData::GetDoorData(const std::string& doorName,
                                                                const std::string& unlockName) const {
    for (const DoorState& entry : doorsState)
        if (entry.CheckId(doorName, unlockName)) return entry;
    // A door never written reads as Closed, just like a closed one; IsValid() tells them apart,
    // provided the door was written with both names non-empty.
    return {};
}

std::vector<PersistentLevelData::DoorState> PersistentLevelData::GetDoorsData(
    const std::string& unlockName) const {
    std::vector<DoorState> found;
    // Several doors may hang on one unlock name; they come back as copies in the order they were
    // written, and changing them leaves the record as it was.
    for (const DoorState& entry : doorsState)
        if (entry.unlockId == unlockName) found.push_back(entry);
    return found;
}

PersistentLevelData::ChestState PersistentLevelData::GetChestData(const std::string& saveKey) const {
    for (const ChestState& entry : chestsState)
        if (entry.chestId == saveKey) return entry;
    // The state alone cannot show that the chest is absent; an empty chestId in the result does.
    return {};
}

PersistentLevelData::ShortcutState PersistentLevelData::RetrieveShortcutState(
    const std::string& saveKey) const {
    for (const ShortcutState& entry : shortcutsState)
        if (entry.keyId == saveKey) return entry;
    return {};
}

PersistentLevelData::OpponentState PersistentLevelData::RetrieveMortalOpponentState(
    const std::string& opponentName) const {
    for (const OpponentState& entry : mortalOpponentsState)
        if (entry.keyId == opponentName) return entry;
    // Here absence has its own state, so callers can tell an opponent never written from one saved
    // as Alive.
    return {};
}

const Engine::GameObject* PersistentLevelData::RetrieveBuildingPrefab(
    const BuildingData& buildingData) const {
    const ConstructionDataList* catalogue = ConstructionDataList::Instance();
    const ConstructionData* data =
        catalogue ? catalogue->RetrieveConstructionData(buildingData.BuildingConstructionKey()) : nullptr;
    // A missing catalogue ends here too, with the same error as a key the catalogue does not know.
    if (!data) {
        Engine::Console::LogError("Invalid Key " + std::to_string(buildingData.BuildingConstructionKey()));
        return nullptr;
    }
    return data->PrefabBuilding();
}

const ConstructionData* PersistentLevelData::RetrieveConstructionData(
    const ConstructionStateData& constructionStateData) const {
    const ConstructionDataList* catalogue = ConstructionDataList::Instance();
    // No error is logged on this path, unlike the building lookup above, so the caller has to
    // handle null itself.
    return catalogue ? catalogue->RetrieveConstructionData(constructionStateData.ConstructionKey()) : nullptr;
}

// Inside this function `Battle` means the state enumeration and hides the class of that name.
void PersistentLevelData::OnRead() {
    using Battle = BattleData::BattleState;
    using Character = OpponentState::CharacterState;
    // Battles are matched by position: an unknown state reads as a battle not won, the entry stays.
    for (std::size_t index = 0; index < battlesData.size(); ++index) {
        // With three battles and the value 7 at index 1, that entry becomes None and the list
        // keeps its three entries, so index 2 still belongs to the third battle.
        const Battle state = battlesData[index].state;
        if (state == Battle::None || state == Battle::Finished) continue;
        Engine::Console::LogError("<SAVE> battlesData[" + std::to_string(index) + "]: unknown state " +
                                  std::to_string(static_cast<int>(state)) + ", read as not won");
        battlesData[index].state = Battle::None;
    }
    // Unknown is left out of the accepted values on purpose: a stored 0 is dropped like any number
    // outside the enumeration.
    DropUnknownStates(mortalOpponentsState, "mortalOpponentsState", &OpponentState::state,
                      {Character::Dead, Character::Alive});
    // These lists are searched by name, so removing entries does not disturb the rest; a dropped
    // door, chest or shortcut then reads as closed.
    DropUnknownStates(doorsState, "doorsState", &DoorState::state,
                      {DoorState::State::Closed, DoorState::State::Opened});
    DropUnknownStates(chestsState, "chestsState", &ChestState::state,
                      {ChestState::State::Closed, ChestState::State::Opened});
    DropUnknownStates(shortcutsState, "shortcutsState", &ShortcutState::currentState,
                      {ShortcutState::State::Closed, ShortcutState::State::Opened});
}
