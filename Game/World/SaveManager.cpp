#include "Game/World/SaveManager.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/World/GameManager.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(SaveManager, Engine::Behaviour, "SaveManager")

using Quorvel::Save::SaveSystem;

namespace {

const char* NameOf(SaveSystem::DataOperation result) {
    switch (result) {
        case SaveSystem::DataOperation::Success:
            return "Success";
        case SaveSystem::DataOperation::NoFile:
            return "NoFile";
        case SaveSystem::DataOperation::InvalidData:
            return "InvalidData";
        case SaveSystem::DataOperation::Aborted:
            return "Aborted";
        case SaveSystem::DataOperation::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace

std::string SaveManager::GetLevelPersistentSaveName(int index) const {
    std::string name = persistentLevelName;
    if (numberTag.empty()) return name;
    const std::string number = std::to_string(index);
    for (std::size_t at = name.find(numberTag); at != std::string::npos;
         at = name.find(numberTag, at + number.size()))
        name.replace(at, numberTag.size(), number);
    return name;
}

std::string SaveManager::GetCurrentPersistentDataSaveName() const {
    const int level = GameManager::IsValid() ? GameManager::Instance()->CurrentLevelIndex() : 1;
    return GetLevelPersistentSaveName(level);
}

SaveManager::DataOperation SaveManager::SaveCurrentLevelPersistentData() {
    return SaveSystem::SavePersistent<PersistentLevelData>(GetCurrentPersistentDataSaveName(), saveVersion,
                                                           backupManagementEnabled);
}

void SaveManager::AsyncSaveCurrentLevelPersistentData() {
    SaveSystem::SaveOperationPtr operation = SaveSystem::SavePersistentAsync<PersistentLevelData>(
        GetCurrentPersistentDataSaveName(), saveVersion, backupManagementEnabled);
    if (!operation) return;
    operation->OnCompleted.Add([](SaveSystem::SaveOperation& done) {
        const DataOperation result = done.Result();
        if (result != DataOperation::Success)
            Engine::Console::LogError(std::string("<SAVE> Unable to save [") + NameOf(result) + "]");
    });
}

SaveManager::DataOperation SaveManager::LoadCurrentLevelPersistentData() {
    isLoading = true;
    const DataOperation result = SaveSystem::LoadPersistent<PersistentLevelData>(
        GetCurrentPersistentDataSaveName(), backupManagementEnabled);
    isLoading = false;
    return result;
}

void SaveManager::TriggerGameplaySave() {
    if (!IsValid()) return;
    SaveManager& manager = *Instance();
    if (manager.isLoading) return;
    if (manager.Allows(TriggerSave::OnExternalCall)) manager.AsyncSaveCurrentLevelPersistentData();
}

void SaveManager::SetAutomaticSaveEnabled(bool enabled) {
    if (!IsValid()) return;
    SaveManager& manager = *Instance();
    if (manager.isTutorialMode) return;
    manager.persistentDataAutoSave = enabled ? TriggerSave::All : TriggerSave::None;
}
