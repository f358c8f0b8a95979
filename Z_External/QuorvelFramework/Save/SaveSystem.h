#pragma once
// Saves records as JSON files in the persistent data folder, with an optional backup of the previous file.
// Plain saves write one record; scene-wide saves write one record that every persistent component of the
// loaded scenes fills (IPersistent). Asynchronous saves collect the record and make its text on the main
// loop; one pool task rotates the backup and writes, and an AsyncOperation reports back on the main loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Tasks/Task.h"
#include "Z_External/QuorvelFramework/Async/AsyncOperation.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"
#include "Z_External/QuorvelFramework/Save/SaveFile.h"
#include "Z_External/QuorvelFramework/Save/SerializedData.h"

namespace Quorvel::Save {

class SaveSystem {
public:
    enum class DataOperation { Success = 0, NoFile = 1, InvalidData = 2, Aborted = 3, Unknown = 4 };
    enum class FileState { Missing = 0, Exist = 1, BackupOnly = 2 };
    using SaveOperation = Async::AsyncOperation<DataOperation>;
    using SaveOperationPtr = std::shared_ptr<SaveOperation>;

    static constexpr std::string_view SaveFileExtention = "qvd";
    // How long a synchronous scene-wide save (the pause and quit saves) waits for a running asynchronous
    // one to finish before it gives up with Aborted.
    static constexpr double kAsyncSaveWaitSeconds = 3.0;

    // Raised on the main loop when an asynchronous scene-wide or plain save has started.
    static inline Engine::Event<SaveOperationPtr> OnPersistentSaveAsync;
    static inline Engine::Event<SaveOperationPtr> OnDataSaveAsync;

    // Names: Slot -> "Slot.qvd", backup "Slot_bak.qvd"; paths are the full paths in the folder.
    static std::string GetFilename(std::string_view saveName);
    static std::string GetBackupName(std::string_view saveName);
    static std::string GetBackupFilename(std::string_view saveName);
    static std::string GetSavepath(std::string_view saveName);
    static std::string GetBackupPath(std::string_view saveName);
    // Where an unreadable main file is set aside when a save with backup replaces it: "Slot_corrupt.qvd".
    static std::string GetCorruptFilename(std::string_view saveName);

    static FileState SaveState(std::string_view saveName, bool checkBackup);
    static bool Exist(FileState state) { return state != FileState::Missing; }
    static bool IsFailure(DataOperation operation) { return operation != DataOperation::Success; }
    static void ClearSaveData(std::string_view saveName, bool removeBackup);
    // Every .qvd file of the folder and its sub-folders, backups included.
    static void ClearAllData();

    // Plain synchronous save and load of one record; never refused. A record whose text would not read back
    // (a non-finite float) is not saved: InvalidData, and the previous files stay as they were.
    template <class T>
    static DataOperation SaveData(const T* data, std::string_view saveName, bool useBackup);
    template <class T>
    static std::unique_ptr<T> LoadData(std::string_view saveName, bool useBackup);
    // Plain asynchronous save: the text is made now, the file is written by a pool task. None while
    // another asynchronous plain save runs.
    template <class T>
    static SaveOperationPtr SaveDataAsync(const T* data, std::string_view saveName, bool useBackup);

    // Scene-wide saves and load of a T (a PersistentData with a parameterless constructor).
    template <class T>
    static DataOperation SavePersistent(std::string_view saveName, int version, bool useBackup);
    template <class T>
    static SaveOperationPtr SavePersistentAsync(std::string_view saveName, int version, bool useBackup);
    template <class T>
    static DataOperation LoadPersistent(std::string_view saveName, bool useBackup);
    // A fresh record with `version`, filled by every participant in scene order; none when one failed.
    template <class T>
    static std::shared_ptr<T> CollectPersistentData(int version);
    // Hands the record to every participant in the same order; false when one of them failed.
    template <class T>
    static bool ApplyPersistentData(T& data);

    // The live participants: the cache is filled by a scan of the active behaviours of the loaded scenes
    // when it is empty; destroyed and since-deactivated entries are passed over.
    static std::vector<IPersistent*> RetrieveAllPersistentObjects();
    static void ForceRefreshPersistentCache();
    static bool IsPersistentCacheValid() { return !cachedPersistents.empty(); }
    static bool IsPerformingAsyncSaveOperation();

    // The write steps shared by every save: the text goes to a temporary file; once it is on disk, with
    // backup on, the current main file becomes the backup (an unreadable one is set aside instead, so it
    // never replaces a good backup), then the temporary is renamed into place.
    static DataOperation WriteSerializedData(const SerializedData* newData, std::string_view saveName,
                                             bool useBackup);
    // The read steps as text: the main file when it holds a JSON object; otherwise, with `useBackup`, the
    // backup when it holds anything; otherwise whatever the main file held (possibly nothing). The record
    // loads also fall back to the backup when the main file's JSON does not read as the record.
    static SerializedData LoadSerializedData(std::string_view saveName, bool useBackup);

private:
    // The record of the main file; with `useBackup`, the backup's when the main file is missing, unparsable
    // or does not read as a T. `found` tells whether either file held any text.
    template <class T>
    static std::unique_ptr<T> ReadRecord(std::string_view saveName, bool useBackup, bool& found);
    static bool IsRunning(const SaveOperationPtr& operation) { return operation && !operation->IsFinished(); }
    // Waits, bounded, for the running asynchronous scene-wide save; false when it is still running.
    static bool WaitForRunningPersistentSave();
    // Queues the write of `text` (none: nothing to write) and reports its start on `started`.
    static SaveOperationPtr StartAsyncSave(std::optional<SerializedData> text, std::string_view saveName,
                                           bool useBackup, SaveOperationPtr& current,
                                           const Engine::Event<SaveOperationPtr>& started);
    // Calls `visit` on every live participant; a participant that throws is reported and the result is
    // false. `stopOnFailure` ends the walk at the first failure.
    static bool ForEachParticipant(const char* hook, bool stopOnFailure,
                                   const std::function<void(IPersistent&)>& visit);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
    static bool RegisterStartupReset();

    static inline SaveOperationPtr currentSavePersistentOperation;
    static inline SaveOperationPtr currentSaveDataOperation;
    // Weak: a participant destroyed since the scan is skipped, never dereferenced.
    static inline std::vector<Engine::Ref<Engine::Behaviour>> cachedPersistents;
    static const bool startupResetRegistered;
};

}  // namespace Quorvel::Save

#include "Z_External/QuorvelFramework/Save/SaveSystem.inl"
