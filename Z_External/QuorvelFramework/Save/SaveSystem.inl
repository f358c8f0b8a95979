#pragma once
// Template parts of SaveSystem; included by SaveSystem.h only.

namespace Quorvel::Save {

template <class T>
SaveSystem::DataOperation SaveSystem::SaveData(const T* data, std::string_view saveName, bool useBackup) {
    static_assert(std::is_base_of_v<Save::SaveData, T>, "saved records derive from SaveData");
    if constexpr (std::is_base_of_v<PersistentData, T>)
        Warn("Trying to save Persistent data through SaveData, use SavePersistent instead");
    if (!data) return WriteSerializedData(nullptr, saveName, useBackup);
    const SerializedData text(*data);
    return WriteSerializedData(&text, saveName, useBackup);
}

template <class T>
std::unique_ptr<T> SaveSystem::LoadData(std::string_view saveName, bool useBackup) {
    static_assert(std::is_base_of_v<Save::SaveData, T>, "saved records derive from SaveData");
    if constexpr (std::is_base_of_v<PersistentData, T>)
        Warn(
            "Trying to load Persistent data through LoadData, this will return the data but not notify the "
            "IPersistent objects");
    bool found = false;
    return ReadRecord<T>(saveName, useBackup, found);
}

template <class T>
std::unique_ptr<T> SaveSystem::ReadRecord(std::string_view saveName, bool useBackup, bool& found) {
    const SerializedData main = SerializedData::FromFile(GetFilename(saveName));
    found = main.IsValid();
    if (!useBackup) return main.template Unserialize<T>();
    const bool wellFormed = main.IsWellFormed();
    if (wellFormed)
        if (std::unique_ptr<T> record = main.template Unserialize<T>()) return record;
    // Missing, unparsable, or JSON that does not read as a T: the backup is the last good copy.
    const SerializedData backup = SerializedData::FromFile(GetBackupFilename(saveName));
    if (!backup.IsValid()) return wellFormed ? nullptr : main.template Unserialize<T>();
    if (found)
        Warn("The save file " + GetFilename(saveName) + " is unreadable, loading its backup " +
             GetBackupFilename(saveName));
    found = true;
    return backup.template Unserialize<T>();
}

template <class T>
SaveSystem::SaveOperationPtr SaveSystem::SaveDataAsync(const T* data, std::string_view saveName,
                                                       bool useBackup) {
    static_assert(std::is_base_of_v<Save::SaveData, T>, "saved records derive from SaveData");
    if (IsRunning(currentSaveDataOperation)) {
        Warn("Unable to save async (A save operation is already performing)");
        return nullptr;
    }
    std::optional<SerializedData> text;
    if (data) text.emplace(*data);
    return StartAsyncSave(std::move(text), saveName, useBackup, currentSaveDataOperation, OnDataSaveAsync);
}

template <class T>
SaveSystem::DataOperation SaveSystem::SavePersistent(std::string_view saveName, int version, bool useBackup) {
    if (!WaitForRunningPersistentSave()) {
        Warn("There is already an operation running on SaveSystem, will save next call to SavePersistent()");
        return DataOperation::Aborted;
    }
    const std::shared_ptr<T> record = CollectPersistentData<T>(version);
    if (!record) return WriteSerializedData(nullptr, saveName, useBackup);
    const SerializedData text(*record);
    return WriteSerializedData(&text, saveName, useBackup);
}

template <class T>
SaveSystem::SaveOperationPtr SaveSystem::SavePersistentAsync(std::string_view saveName, int version,
                                                             bool useBackup) {
    if (IsRunning(currentSavePersistentOperation)) {
        Warn("Unable to save async (A save operation is already performing)");
        return nullptr;
    }
    // The text is made here: the worker never touches live game state.
    std::optional<SerializedData> text;
    if (const std::shared_ptr<T> record = CollectPersistentData<T>(version)) text.emplace(*record);
    return StartAsyncSave(std::move(text), saveName, useBackup, currentSavePersistentOperation,
                          OnPersistentSaveAsync);
}

template <class T>
SaveSystem::DataOperation SaveSystem::LoadPersistent(std::string_view saveName, bool useBackup) {
    static_assert(std::is_base_of_v<PersistentData, T>, "scene-wide records derive from PersistentData");
    bool found = false;
    const std::unique_ptr<T> record = ReadRecord<T>(saveName, useBackup, found);
    if (!found) return DataOperation::NoFile;
    if (!record) return DataOperation::InvalidData;
    return ApplyPersistentData(*record) ? DataOperation::Success : DataOperation::Unknown;
}

template <class T>
std::shared_ptr<T> SaveSystem::CollectPersistentData(int version) {
    static_assert(std::is_base_of_v<PersistentData, T> && std::is_default_constructible_v<T>,
                  "scene-wide records derive from PersistentData and have a parameterless constructor");
    std::shared_ptr<PersistentData> record = std::make_shared<T>();
    record->SetVersion(version);
    if (!ForEachParticipant("Save", true, [&](IPersistent& participant) { participant.Save(record); }))
        return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(record);
    if (!typed)
        Error(
            "A persistent object replaced the record by none or by another kind of record, nothing is saved");
    return typed;
}

template <class T>
bool SaveSystem::ApplyPersistentData(T& data) {
    static_assert(std::is_base_of_v<PersistentData, T>, "scene-wide records derive from PersistentData");
    return ForEachParticipant("Load", false, [&](IPersistent& participant) { participant.Load(data); });
}

}  // namespace Quorvel::Save
