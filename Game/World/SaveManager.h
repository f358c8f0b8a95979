#pragma once
// Decides when the level slot is written: gameplay save requests from the city, chests and doors, and the
// switch that suspends automatic saves while a chest opens or the tutorial runs. The record is collected
// from the scene's persistent components by the save system.
#include <string>

#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/Save/SaveSystem.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class SaveManager : public Quorvel::SingletonBehaviour<SaveManager> {
public:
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

    std::string persistentLevelName = "PersistentLevel<num>";
    bool backupManagementEnabled = false;
    TriggerSave persistentDataAutoSave = TriggerSave::OnApplicationPause;
    std::string numberTag = "<num>";

    bool ShouldDontDestroyOnLoad() const override { return false; }

    TriggerSave PersistentDataAutoSave() const { return persistentDataAutoSave; }
    bool Allows(TriggerSave trigger) const {
        return (static_cast<int>(persistentDataAutoSave) & static_cast<int>(trigger)) != 0;
    }
    bool IsLoading() const { return isLoading; }
    bool IsTutorialMode() const { return isTutorialMode; }
    void SetTutorialMode(bool tutorial) { isTutorialMode = tutorial; }

    // `persistentLevelName` with every number tag replaced by the index.
    std::string GetLevelPersistentSaveName(int index) const;
    // The slot of the game manager's current level (of level 1 without one).
    std::string GetCurrentPersistentDataSaveName() const;

    DataOperation SaveCurrentLevelPersistentData();
    // Reports a failed write on the main loop once it completes.
    void AsyncSaveCurrentLevelPersistentData();
    // Reads the current slot back into the scene; nothing is requested meanwhile.
    DataOperation LoadCurrentLevelPersistentData();

    // Nothing without a manager or while it loads; an asynchronous save when external calls may save.
    static void TriggerGameplaySave();
    // Every trigger or none; nothing without a manager or in tutorial mode.
    static void SetAutomaticSaveEnabled(bool enabled);

private:
    bool isLoading = false;
    bool isTutorialMode = false;

    BOOST_DESCRIBE_CLASS(SaveManager, (Quorvel::SingletonBehaviour<SaveManager>),
                         (persistentLevelName, backupManagementEnabled, persistentDataAutoSave, numberTag),
                         (), ())
};
BOOST_DESCRIBE_ENUM(SaveManager::TriggerSave, None, OnApplicationPause, OnApplicationQuit, OnExternalCall,
                    OnTimerTick, All)
