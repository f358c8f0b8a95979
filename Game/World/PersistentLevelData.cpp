#include "Game/World/PersistentLevelData.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Game/City/Chest.h"

void PersistentLevelData::AddChestData(const Chest& chest) {
    const std::string& name = chest.gameObject().name();
    for (const ChestState& entry : chestsState) {
        if (entry.chestId == name) {
            Engine::Console::LogError("There is multiple chests with the unique id " + name, &chest);
            return;
        }
    }
    chestsState.push_back({chest.IsOpened() ? ChestState::State::Opened : ChestState::State::Closed, name});
}

PersistentLevelData::ChestState PersistentLevelData::GetChestData(const std::string& saveKey) const {
    for (const ChestState& entry : chestsState)
        if (entry.chestId == saveKey) return entry;
    return {};
}

std::vector<PersistentLevelData::DoorState> PersistentLevelData::GetDoorsData(
    const std::string& unlockName) const {
    std::vector<DoorState> found;
    for (const DoorState& entry : doorsState)
        if (entry.unlockId == unlockName) found.push_back(entry);
    return found;
}
