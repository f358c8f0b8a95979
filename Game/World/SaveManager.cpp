/*
 * Routes every reason to save through the persistentDataAutoSave flags to one of two writers, a
 * synchronous and an asynchronous one, both using the slot name built from the current level
 * index. Loading starts at the end of level initialization and raises isLoading, which makes
 * TriggerGameplaySave return early. A looping timer drives the autosave and restarts whenever an
 * asynchronous save is accepted. Tutorial mode and SetAutomaticSaveEnabled work by overwriting the
 * flags.
 */
#include "Game/World/SaveManager.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/World/GameManager.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(SaveManager, Engine::Behaviour, "SaveManager")

using Quorvel::Save::SaveSystem;

namespace {

constexpr int kClearedLevels = 6;  // levels 0 to 5

}  // namespace

const char* SaveManager::NameOf(SaveSystem::DataOperation result) {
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
    // Reached by Unknown and by a value outside the enum.
    return "Unknown";
}

// Every scene loaded or unloaded changes the persistent components: the save system collects them anew.
const bool SaveManager::sceneHooksRegistered = SaveManager::RegisterSceneHooks();

// Runs during static initialization, as the initializer of sceneHooksRegistered, so it only queues
// a startup hook and leaves the scene events alone until that hook runs. The returned true is just
// a value to initialize with.
bool SaveManager::RegisterSceneHooks() {
    Engine::Application::AddStartupHook("Vandrel.SaveManager.SceneHooks", 6, [] {
        static Engine::EventToken loaded;
        static Engine::EventToken unloaded;
        // The tokens are static and outlive one run of the hook. Removing the old subscriptions
        // first keeps a repeated run from refreshing the cache twice per scene change.
        Engine::SceneManager::sceneLoaded.Remove(loaded);
        Engine::SceneManager::sceneUnloaded.Remove(unloaded);
        loaded = Engine::SceneManager::sceneLoaded.Add(
            [](Engine::Scene&, Engine::LoadSceneMode) { SaveSystem::ForceRefreshPersistentCache(); });
        unloaded = Engine::SceneManager::sceneUnloaded.Add(
            [](const Engine::Scene&) { SaveSystem::ForceRefreshPersistentCache(); });
    });
    return true;
}

void SaveManager::SingletonAwake() {
    Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationEnd, this,
                                   &SaveManager::OnLevelInitializationEnd);
    saveTimer = Timer(saveTimerDuration, true);
}

void SaveManager::SingletonDestroy() {
    Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationEnd, this,
                                     &SaveManager::OnLevelInitializationEnd);
}

void SaveManager::OnLevelInitializationEnd() {
    // Raised here already, so gameplay requests are ignored during the name and existence checks
    // as well as during the read itself.
    isLoading = true;
    LoadPersistentLevelData();
    isLoading = false;
}

void SaveManager::Update() {
    if (!saveTimer.Update(Engine::Time::deltaTime())) return;
    // A tick needs both flags. With the default value, OnApplicationPause alone, the timer keeps
    // looping but writes nothing.
    if (Allows(TriggerSave::OnExternalCall) && Allows(TriggerSave::OnTimerTick))
        AsyncSaveCurrentLevelPersistentData();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (paused && Allows(TriggerSave::OnApplicationPause)) SaveCurrentLevelPersistentData();
}

void SaveManager::OnApplicationFocus(bool focused) {
    // Losing focus asks for more than pausing does: under the default flags a pause saves and a
    // lost focus does not.
    if (!focused && Allows(TriggerSave::OnApplicationPause) && Allows(TriggerSave::OnExternalCall))
        SaveCurrentLevelPersistentData();
}

void SaveManager::OnApplicationQuit() {
    if (Allows(TriggerSave::OnApplicationQuit)) SaveCurrentLevelPersistentData();
}

std::string SaveManager::GetLevelPersistentSaveName(int index) const {
    std::string name = persistentLevelName;
    // An empty tag would be found at every position, and the loop below would insert numbers
    // without end.
    if (numberTag.empty()) return name;
    const std::string number = std::to_string(index);
    // The search resumes after the inserted digits, so they are not scanned again. Index 3 turns
    // "PersistentLevel<num>" into "PersistentLevel3".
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

bool SaveManager::AsyncSaveCurrentLevelPersistentData() {
    SaveSystem::SaveOperationPtr operation = SaveSystem::SavePersistentAsync<PersistentLevelData>(
        GetCurrentPersistentDataSaveName(), saveVersion, backupManagementEnabled);
    // A refused save leaves the timer running as it was.
    if (!operation) return false;
    saveTimer.Reset();
    // The handler captures nothing and calls only static functions, so it does not depend on this
    // manager still existing when the write completes.
    operation->OnCompleted.Add([](SaveSystem::SaveOperation& done) {
        const DataOperation result = done.Result();
        if (result != DataOperation::Success)
            Engine::Console::LogError(std::string("<SAVE> Unable to save [") + NameOf(result) + "]");
    });
    return true;
}

void SaveManager::SaveCurrentLevelDataAsync() {
    if (Allows(TriggerSave::OnExternalCall)) AsyncSaveCurrentLevelPersistentData();
}

void SaveManager::SaveCurrentLevelData() {
    if (Allows(TriggerSave::OnExternalCall)) SaveCurrentLevelPersistentData();
}

void SaveManager::ForceSaveLevelDataAsync() {
    AsyncSaveCurrentLevelPersistentData();
}

SaveManager::DataOperation SaveManager::LoadCurrentLevelPersistentData() {
    // The earlier value is restored instead of false, because OnLevelInitializationEnd may have
    // raised the flag and still needs it when this returns.
    const bool wasLoading = isLoading;
    isLoading = true;
    const DataOperation result = SaveSystem::LoadPersistent<PersistentLevelData>(
        GetCurrentPersistentDataSaveName(), backupManagementEnabled);
    isLoading = wasLoading;
    return result;
}

void SaveManager::LoadPersistentLevelData() {
    const std::string name = GetCurrentPersistentDataSaveName();
    if (!SaveSystem::Exist(SaveSystem::SaveState(name, backupManagementEnabled))) return;
    const DataOperation result = LoadCurrentLevelPersistentData();
    // NoFile stays silent here too, in line with the existence check above.
    if (result != DataOperation::Success && result != DataOperation::NoFile)
        Engine::Console::LogError(std::string("<SAVE> Loading error : ") + NameOf(result));
}

void SaveManager::ClearData() {
    // The names differ only through the number tag; a persistentLevelName without it makes all six
    // passes clear the same save.
    for (int level = 0; level < kClearedLevels; ++level)
        SaveSystem::ClearSaveData(GetLevelPersistentSaveName(level), true);
    SaveSystem::ClearSaveData(metadataSaveName, true);
}

void SaveManager::TriggerGameplaySave() {
    if (!IsValid()) return;
    SaveManager& manager = *Instance();
    if (manager.isLoading) return;
    if (manager.Allows(TriggerSave::OnExternalCall)) manager.AsyncSaveCurrentLevelPersistentData();
    // An accepted save has already restarted the timer; this covers a request that was refused or
    // that the flags did not allow.
    manager.saveTimer.Reset();
}

void SaveManager::SetAutomaticSaveEnabled(bool enabled) {
    if (!IsValid()) return;
    SaveManager& manager = *Instance();
    // Keeps other callers from switching saves back on in the middle of the tutorial.
    if (manager.isTutorialMode) return;
    manager.persistentDataAutoSave = enabled ? TriggerSave::All : TriggerSave::None;
}

void SaveManager::SetTutorialModeEnabed(bool enabled) {
    isTutorialMode = enabled;
    // Written directly, since SetAutomaticSaveEnabled would return early once the mode is on.
    // Ending the tutorial sets All whatever the flags were before it, so a narrower authored
    // choice is not restored.
    persistentDataAutoSave = enabled ? TriggerSave::None : TriggerSave::All;
}
