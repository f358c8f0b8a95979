#pragma once
// Decides when the level slot is written: a looping autosave timer, gameplay save requests from the city,
// chests, doors and shortcuts, synchronous saves when the application pauses, loses focus or quits, and
// the switch that suspends automatic saves while a chest opens or the tutorial runs. Reads the slot back
// once the level has been generated. The record is collected from the scene's persistent components by
// the save system.
#include <string>

#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/Save/SaveSystem.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"
#include "Z_External/QuorvelFramework/Timer.h"

class SaveManager : public Quorvel::SingletonBehaviour<SaveManager> {
public:
    // A save or load outcome as the "<SAVE>" messages name it.
    static const char* NameOf(Quorvel::Save::SaveSystem::DataOperation result);

    // What may cause a save (flags).
    enum class TriggerSave : int {
        None = 0,
        OnApplicationPause = 2,
        OnApplicationQuit = 4,
        OnExternalCall = 8,
        OnTimerTick = 16,
        All = 2147483647
    };
    using DataOperation = Quorvel::Save::SaveSystem::DataOperation;

    // The format version written into every record.
    static constexpr int saveVersion = 2;

    std::string metadataSaveName = "VandrelMeta";
    std::string persistentLevelName = "PersistentLevel<num>";
    bool backupManagementEnabled = false;
    float saveTimerDuration = 15.f;
    TriggerSave persistentDataAutoSave = TriggerSave::OnApplicationPause;
    std::string numberTag = "<num>";

    bool ShouldDontDestroyOnLoad() const override { return false; }
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    TriggerSave PersistentDataAutoSave() const { return persistentDataAutoSave; }
    // Every one of the flags of `trigger` is set.
    bool Allows(TriggerSave trigger) const {
        return (static_cast<int>(persistentDataAutoSave) & static_cast<int>(trigger)) ==
               static_cast<int>(trigger);
    }
    bool IsLoading() const { return isLoading; }
    bool IsTutorialMode() const { return isTutorialMode; }
    void SetTutorialMode(bool tutorial) { isTutorialMode = tutorial; }
    float RemainingTimeBeforeSave() const { return saveTimer.Remaining(); }

    // `persistentLevelName` with every number tag replaced by the index.
    std::string GetLevelPersistentSaveName(int index) const;
    // The slot of the game manager's current level (of level 1 without one).
    std::string GetCurrentPersistentDataSaveName() const;

    // Never refused.
    DataOperation SaveCurrentLevelPersistentData();
    // Restarts the autosave timer when the save system accepts it; reports a failed write on the main loop
    // once it completes. False when refused because another asynchronous save still runs.
    bool AsyncSaveCurrentLevelPersistentData();
    // Only when external calls may save.
    void SaveCurrentLevelDataAsync();
    void SaveCurrentLevelData();
    // Whatever the triggers.
    void ForceSaveLevelDataAsync();
    // Reads the current slot back into the scene; the requests its components make meanwhile are ignored.
    DataOperation LoadCurrentLevelPersistentData();
    // Nothing when the slot has no file; a failed read is logged.
    void LoadPersistentLevelData();
    // The saves of levels 0 to 5 and the metadata save, each with its backup.
    void ClearData();

    // Nothing without a manager or while it loads; otherwise an asynchronous save when external calls may
    // save, and in every case the autosave timer restarts.
    static void TriggerGameplaySave();
    // Every trigger or none; nothing without a manager or in tutorial mode.
    static void SetAutomaticSaveEnabled(bool enabled);
    // No automatic save while the tutorial runs; every one once it ends.
    void SetTutorialModeEnabed(bool enabled);
    void SetTriggerSave(TriggerSave trigger) { persistentDataAutoSave = trigger; }

private:
    void OnLevelInitializationEnd();
    static bool RegisterSceneHooks();

    Timer saveTimer;
    bool isLoading = false;
    bool isTutorialMode = false;

    static const bool sceneHooksRegistered;

    BOOST_DESCRIBE_CLASS(SaveManager, (Quorvel::SingletonBehaviour<SaveManager>),
                         (metadataSaveName, persistentLevelName, backupManagementEnabled, saveTimerDuration,
                          persistentDataAutoSave, numberTag),
                         (), ())
};
BOOST_DESCRIBE_ENUM(SaveManager::TriggerSave, None, OnApplicationPause, OnApplicationQuit, OnExternalCall,
                    OnTimerTick, All)
