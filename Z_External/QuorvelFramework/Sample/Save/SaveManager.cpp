/*
 * Decides when the scene is saved and in which way. Update, pause and quit each check their own
 * trigger flag; the autosave may run in the background, whereas pause and quit save synchronously.
 * A background save also starts a coroutine that shows the icon and holds back the autosave timer
 * until the operation ends.
 */
#include "Z_External/QuorvelFramework/Sample/Save/SaveManager.h"

#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/Sample/Save/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(Quorvel::Sample::Save::SaveManager, Engine::Behaviour, "Quorvel.Sample.Save.SaveManager")

namespace Quorvel::Sample::Save {

using Quorvel::Save::SaveSystem;

namespace {
constexpr const char* kTag = "SaveManager";
}

void SaveManager::Start() {
    LoadPersistentScene();
    autosaveTimer = ::Timer(saveTimer, true);
    // The icon is hidden from the start and shown by SaveIconRoutine alone.
    if (saveIconDisplay) saveIconDisplay->gameObject().SetActive(false);
}

void SaveManager::Update() {
    if (!autosave) return;
    // The timer is advanced before the flag is tested, so it keeps running while autosave triggers
    // are masked out. Swapping the two conditions would freeze it. Turning autosave off does stop
    // it.
    if (autosaveTimer.Update(Engine::Time::deltaTime()) && HasTrigger(SaveTrigger::OnAutoSave))
        SavePersistentScene();
}

void SaveManager::OnApplicationPause(bool paused) {
    // Resuming also calls this, with false, and must not save. The synchronous form is used so
    // that the save has ended or been given up by the time the call returns.
    if (paused && HasTrigger(SaveTrigger::OnApplicationPause)) SavePersistentSceneSynchronous();
}

void SaveManager::OnApplicationQuit() {
    if (HasTrigger(SaveTrigger::OnApplicationQuit)) SavePersistentSceneSynchronous();
}

void SaveManager::SavePersistentScene() {
    if (saveOperationType == OperationType::Synchronous) {
        SavePersistentSceneSynchronous();
        return;
    }
    SaveSystem::SaveOperationPtr operation = SaveSystem::SavePersistentAsync<PersistentLevelData>(
        persistentDataFilename, saveVersion, useBackupSystem);
    // With no operation there is nothing to wait for, so neither the icon nor the completion
    // message is set up.
    if (!operation) return;
    StartRoutine(SaveIconRoutine(operation));
    operation->OnCompleted.Add(this, [](SaveSystem::SaveOperation& done) {
        char duration[64];
        std::snprintf(duration, sizeof duration, "%.2f", done.ExecutionDurationMilliseconds());
        Log::LogMsg(Log::MsgType::Msg, kTag,
                    std::string("Async Save Operation finished (Duration: ") + duration + " ms)");
    });
}

SaveSystem::DataOperation SaveManager::SavePersistentSceneSynchronous() {
    // The save system waits a bounded time for a background save in flight; when that one is still
    // running, this save is given up and said so here.
    const SaveSystem::DataOperation result =
        SaveSystem::SavePersistent<PersistentLevelData>(persistentDataFilename, saveVersion, useBackupSystem);
    if (result == SaveSystem::DataOperation::Aborted)
        Log::LogMsg(Log::MsgType::Warning, kTag,
                    "Save of " + persistentDataFilename + " aborted: a background save is still running");
    return result;
}

void SaveManager::LoadPersistentScene() {
    // On a first run there is no saved file, so loading is skipped.
    if (!SaveSystem::Exist(SaveSystem::SaveState(persistentDataFilename, true))) return;
    SaveSystem::LoadPersistent<PersistentLevelData>(persistentDataFilename, useBackupSystem);
}

void SaveManager::ClearSavedData() {
    SaveSystem::ClearSaveData(persistentDataFilename, true);
}

// The operation is taken by value, so the coroutine holds its own pointer across frames; a
// reference could dangle after SavePersistentScene returns.
Engine::Routine SaveManager::SaveIconRoutine(SaveSystem::SaveOperationPtr operation) {
    if (!saveIconDisplay) co_return;
    saveIconDisplay->gameObject().SetActive(true);
    while (true) {
        // The icon is tested again on each pass because it may disappear while the coroutine is
        // suspended; the routine then ends without touching it.
        if (operation->IsFinished() || !saveIconDisplay) {
            if (saveIconDisplay) saveIconDisplay->gameObject().SetActive(false);
            co_return;
        }
        // Scaled by frame time, the icon turns 180 degrees a second, a full turn in two seconds at
        // any frame rate.
        saveIconDisplay->Rotate(Engine::Vector3{0.f, 0.f, 1.f}, 180.f * Engine::Time::deltaTime(),
                                Engine::Space::World);
        // The next autosave comes a full period after the background save has ended.
        autosaveTimer.Reset();
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quorvel::Sample::Save
