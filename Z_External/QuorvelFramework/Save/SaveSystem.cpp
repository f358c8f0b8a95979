/*
 * Record text travels through WriteSerializedData to disk, either on the calling thread or in a
 * pool task queued by StartAsyncSave, and LoadSerializedData brings it back with the backup as
 * second choice. Scene-wide work goes through ForEachParticipant, which visits the live components
 * found by RetrieveAllPersistentObjects and remembered in a static cache. Two static pointers hold
 * the latest operation of each asynchronous kind. Neither they nor the cache are locked, so they
 * belong to the main loop; the pool task works on values it owns.
 */
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

#include <chrono>
#include <exception>
#include <thread>

#include "Engine/Core/Application.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/IO/PersistentFiles.h"

namespace Quorvel::Save {

using Engine::PersistentFiles;

// A new process starts with no cache and no operation; tests get the same with every engine reset.
const bool SaveSystem::startupResetRegistered = SaveSystem::RegisterStartupReset();

// Returns a value so that initialising a static member can call it, which registers the hook
// without any explicit setup call.
bool SaveSystem::RegisterStartupReset() {
    Engine::Application::AddStartupHook("Quorvel.Save.SaveSystem.Reset", 5, [] {
        cachedPersistents.clear();
        currentSavePersistentOperation.reset();
        currentSaveDataOperation.reset();
    });
    return true;
}

void SaveSystem::Warn(std::string_view message) {
    Log::LogMsg(Log::MsgType::Warning, "SaveSystem", message);
}

void SaveSystem::Error(std::string_view message) {
    Log::LogMsg(Log::MsgType::Error, "SaveSystem", message);
}

// ---- names and files

std::string SaveSystem::GetFilename(std::string_view saveName) {
    return std::string(saveName) + "." + std::string(SaveFileExtention);
}

std::string SaveSystem::GetBackupName(std::string_view saveName) {
    return std::string(saveName) + "_bak";
}

std::string SaveSystem::GetBackupFilename(std::string_view saveName) {
    return GetFilename(GetBackupName(saveName));
}

std::string SaveSystem::GetSavepath(std::string_view saveName) {
    return SaveFile::GetFullpath(GetFilename(saveName));
}

std::string SaveSystem::GetBackupPath(std::string_view saveName) {
    return GetSavepath(GetBackupName(saveName));
}

std::string SaveSystem::GetCorruptFilename(std::string_view saveName) {
    return GetFilename(std::string(saveName) + "_corrupt");
}

// The main file wins when both exist. With only a backup present, the answer is BackupOnly if
// checkBackup is set and Missing otherwise.
SaveSystem::FileState SaveSystem::SaveState(std::string_view saveName, bool checkBackup) {
    if (SaveFile::SavedFileExist(GetFilename(saveName))) return FileState::Exist;
    if (checkBackup && SaveFile::SavedFileExist(GetBackupFilename(saveName))) return FileState::BackupOnly;
    return FileState::Missing;
}

// When the backup is kept, a later load with backup still finds data. A file set aside as corrupt
// stays too; ClearAllData removes it by its extension.
void SaveSystem::ClearSaveData(std::string_view saveName, bool removeBackup) {
    PersistentFiles::Delete(GetFilename(saveName));
    if (removeBackup) PersistentFiles::Delete(GetBackupFilename(saveName));
}

void SaveSystem::ClearAllData() {
    PersistentFiles::DeleteAllByExtension(SaveFileExtention);
}

SaveSystem::DataOperation SaveSystem::WriteSerializedData(const SerializedData* newData,
                                                          std::string_view saveName, bool useBackup) {
    // This and the next two checks return before any file is touched.
    if (!newData) return DataOperation::InvalidData;
    const std::string mainFile = GetFilename(saveName);
    // A text that would not read back is never written: the previous save stays the one that loads.
    if (!newData->writeError.empty()) {
        Error("The record for " + mainFile + " is not saved, it would not read back: " + newData->writeError);
        return DataOperation::InvalidData;
    }
    if (!newData->IsValid()) return DataOperation::Unknown;
    const std::string backupFile = GetBackupFilename(saveName);
    const std::string corruptFile = GetCorruptFilename(saveName);
    // Runs once the new text is on disk: only then does the previous file move.
    auto rotate = [&]() -> bool {
        if (!useBackup) return true;
        // The old file decides what happens: a JSON object becomes the backup, a missing or empty
        // file is ignored, and any other text is moved to the corrupt name. An unreadable Slot.qvd
        // thus ends as Slot_corrupt.qvd while Slot_bak.qvd keeps its content.
        const SerializedData current = SerializedData::FromFile(mainFile);
        if (current.IsWellFormed()) return PersistentFiles::Rename(mainFile, backupFile);
        if (!current.IsValid()) return true;  // nothing worth keeping; the backup stays the last good copy
        Warn("The save file " + mainFile + " is unreadable: it is kept as " + corruptFile + " and " +
             backupFile + " is left as it is");
        return PersistentFiles::Rename(mainFile, corruptFile);
    };
    // The detailed cause is not passed on: a failed write or a failed move of the old file is
    // reported as Unknown.
    return newData->Serialize(mainFile, rotate) ? DataOperation::Success : DataOperation::Unknown;
}

SerializedData SaveSystem::LoadSerializedData(std::string_view saveName, bool useBackup) {
    SerializedData main = SerializedData::FromFile(GetFilename(saveName));
    // Without useBackup the main text is returned even if it is missing or malformed, so the
    // caller has to check it.
    if (!useBackup || main.IsWellFormed()) return main;
    SerializedData backup = SerializedData::FromFile(GetBackupFilename(saveName));
    // The backup only has to hold some text here; it is not tested for being well formed. An empty
    // one leaves the main file's result standing.
    if (!backup.IsValid()) return main;
    // A main file that is missing or empty is replaced by the backup without a warning.
    if (main.IsValid())
        Warn("The save file " + GetFilename(saveName) + " is unreadable, loading its backup " +
             GetBackupFilename(saveName));
    return backup;
}

// ---- participants

std::vector<IPersistent*> SaveSystem::RetrieveAllPersistentObjects() {
    // Empty means not scanned yet, so a scene without participants is scanned again on each call.
    // Once filled, the cache does not pick up components that appear later until
    // ForceRefreshPersistentCache clears it.
    if (cachedPersistents.empty()) {
        Engine::Lifecycle::ForEachObject(false, [](Engine::GameObject& object) {
            for (const auto& component : object.components()) {
                auto* behaviour = dynamic_cast<Engine::Behaviour*>(component.get());
                if (behaviour && behaviour->isActiveAndEnabled() && !behaviour->isMarkedForDestroy() &&
                    dynamic_cast<IPersistent*>(behaviour))
                    cachedPersistents.emplace_back(behaviour);
            }
        });
    }
    std::vector<IPersistent*> live;
    live.reserve(cachedPersistents.size());
    // The conditions of the scan are tested again because an entry may have been disabled or
    // destroyed since. The scan admitted only IPersistent behaviours, so the cast of a live entry
    // cannot give null.
    for (const auto& entry : cachedPersistents) {
        Engine::Behaviour* behaviour = entry.get();
        if (behaviour && behaviour->isActiveAndEnabled() && !behaviour->isMarkedForDestroy())
            live.push_back(dynamic_cast<IPersistent*>(behaviour));
    }
    return live;
}

void SaveSystem::ForceRefreshPersistentCache() {
    cachedPersistents.clear();
}

bool SaveSystem::ForEachParticipant(const char* hook, bool stopOnFailure,
                                    const std::function<void(IPersistent&)>& visit) {
    bool allDone = true;
    // A snapshot: a participant may refresh the cache or destroy objects while it saves or loads.
    for (IPersistent* participant : RetrieveAllPersistentObjects()) {
        // Each visit has its own try block. If the second of three participants throws, the third
        // is still visited unless stopOnFailure is set; the result is false either way.
        try {
            visit(*participant);
        } catch (...) {
            // The reference cast relies on participants being components, which the scan ensures.
            Engine::Lifecycle::ReportException(dynamic_cast<Engine::Component&>(*participant), hook,
                                               std::current_exception());
            allDone = false;
            if (stopOnFailure) break;
        }
    }
    return allDone;
}

// ---- asynchronous saves

bool SaveSystem::IsPerformingAsyncSaveOperation() {
    return IsRunning(currentSavePersistentOperation) || IsRunning(currentSaveDataOperation);
}

bool SaveSystem::WaitForRunningPersistentSave() {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = Clock::now() + std::chrono::duration<double>(kAsyncSaveWaitSeconds);
    // With no save running the loop is skipped and the result is true at once. Otherwise the
    // calling thread is blocked, checking about every millisecond.
    while (IsRunning(currentSavePersistentOperation)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

SaveSystem::SaveOperationPtr SaveSystem::StartAsyncSave(std::optional<SerializedData> text,
                                                        std::string_view saveName, bool useBackup,
                                                        SaveOperationPtr& current,
                                                        const Engine::Event<SaveOperationPtr>& started) {
    // The task owns its text and a string copy of the name, since the view passed in may no longer
    // be valid when the pool runs it.
    auto task =
        Engine::Task<DataOperation>::Run([text = std::move(text), name = std::string(saveName), useBackup] {
            // An absent text becomes a null pointer, which WriteSerializedData answers with
            // InvalidData, so the failure arrives through the operation like any other result.
            return WriteSerializedData(text ? &*text : nullptr, name, useBackup);
        });
    // Stored before the event is raised, so a handler that asks whether a save is running already
    // sees this one.
    current = SaveOperation::Start(std::move(task));
    // A separate copy, because a handler may change `current` while the event is raised; the
    // caller still receives the operation started here.
    SaveOperationPtr operation = current;
    if (!started.Empty()) started.Raise(operation);
    return operation;
}

}  // namespace Quorvel::Save
