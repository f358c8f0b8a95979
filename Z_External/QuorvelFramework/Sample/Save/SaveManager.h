#pragma once
// Saves the demonstration scene on a looping autosave timer, when the application pauses and when it
// quits, and restores it when the scene starts. A background save spins the save icon until it is done.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"
#include "Z_External/QuorvelFramework/Timer.h"

namespace Quorvel::Sample::Save {

class SaveManager : public SingletonBehaviour<SaveManager> {
public:
    enum class SaveTrigger : int {
        None = 0,
        OnApplicationPause = 1,
        OnApplicationQuit = 2,
        OnAutoSave = 256
    };
    enum class OperationType { Synchronous = 0, Async = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(OperationType, Synchronous, Async)

    int saveVersion = 1;
    bool autosave = true;
    int saveTrigger = 0x7fffffff;  // SaveTrigger flags; every event by default
    float saveTimer = 5.f;
    std::string persistentDataFilename = "PersistentLevelData";
    Engine::Ref<Engine::Transform> saveIconDisplay;  // authored, optional
    bool useBackupSystem = true;
    OperationType saveOperationType = OperationType::Synchronous;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void SavePersistentScene();
    Quorvel::Save::SaveSystem::DataOperation SavePersistentSceneSynchronous();
    void LoadPersistentScene();
    void ClearSavedData();

    bool HasTrigger(SaveTrigger trigger) const { return (saveTrigger & static_cast<int>(trigger)) != 0; }
    const ::Timer& AutosaveTimer() const { return autosaveTimer; }

private:
    Engine::Routine SaveIconRoutine(Quorvel::Save::SaveSystem::SaveOperationPtr operation);

    ::Timer autosaveTimer;

    BOOST_DESCRIBE_CLASS(SaveManager, (SingletonBehaviour<SaveManager>),
                         (saveVersion, autosave, saveTrigger, saveTimer, persistentDataFilename,
                          saveIconDisplay, useBackupSystem, saveOperationType),
                         (), ())
};

}  // namespace Quorvel::Sample::Save
