/*
 * Drives the tutorial steps in order and keeps their index in the level's persistent data. Load
 * has to set the index before PostEnd, which either starts the tutorial or marks it finished. From
 * then on Update polls the current step, and GoToNextAction finishes it, advances the index,
 * starts the next one and saves. State changes pass through SetState, except where PostEnd marks
 * an earlier completion directly so that no event or end effect fires.
 */
#include "Game/Scenario/TutorialManager.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/OpponentManager.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

ENGINE_REGISTER_TYPE(TutorialManager, Engine::Behaviour, "TutorialManager")

void TutorialManager::SingletonAwake() {
    Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                   &TutorialManager::PostEnd);
}

void TutorialManager::SingletonDestroy() {
    Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                     &TutorialManager::PostEnd);
}

TutorialAction* TutorialManager::CurrentAction() const {
    if (currentActionIndex < 0 || currentActionIndex >= StepCount()) return nullptr;
    return tutorialActions[static_cast<std::size_t>(currentActionIndex)].get();
}

void TutorialManager::PostEnd() {
    // An empty step list also fails this test (0 < 0) and counts as finished.
    if (currentActionIndex < StepCount()) {
        StartTutorial();
        return;
    }
    // Finished in an earlier run: the scene keeps its own save triggers, opponents and music.
    currentState = State::Finished;
}

void TutorialManager::StartTutorial() {
    if (currentState != State::Awake) {
        Engine::Console::LogError("Unable to start the tutorial [AlreadyStarted]", this);
        return;
    }
    if (SaveManager::IsValid()) SaveManager::Instance()->SetTutorialModeEnabed(true);
    SetState(State::Started);
    // With a loaded index of 2, steps 0 and 1 run their forced parts in order before step 2
    // starts.
    for (int32_t index = 0; index < currentActionIndex; ++index) SkipAction(index);
    if (OpponentManager::IsValid()) OpponentManager::Instance()->DisableManager();
    StartCurrentAction();
}

void TutorialManager::SkipAction(int32_t index) {
    if (index < 0 || index >= currentActionIndex || index >= StepCount()) return;
    TutorialAction* action = tutorialActions[static_cast<std::size_t>(index)].get();
    if (!action) return;
    // The flags combine, but the order is fixed: Start | Apply is 1 | 4 = 5, which runs Start,
    // then Apply, and leaves Finish out.
    const TutorialAction::ForceAction forced = action->ForceActionWhenSkipped();
    if (HasFlag(forced, TutorialAction::ForceAction::Start)) action->Start();
    if (HasFlag(forced, TutorialAction::ForceAction::Finish)) action->Finish();
    if (HasFlag(forced, TutorialAction::ForceAction::Apply)) action->Apply();
}

void TutorialManager::Update() {
    // Placed before the state check so that a refused save of the last step is still retried once
    // the tutorial has finished.
    if (savePending && SaveManager::IsValid() && !Quorvel::Save::SaveSystem::IsPerformingAsyncSaveOperation())
        SaveProgress();
    TutorialAction* action = CurrentAction();
    if (!action || currentState != State::Started) return;
    if (action->ShouldUpdate()) action->Update();
    // Asked after Update, so a step can complete in the same frame as the work that completes it.
    if (action->IsDone()) GoToNextAction();
}

void TutorialManager::GoToNextAction() {
    bool save = true;
    if (TutorialAction* finished = CurrentAction()) {
        finished->Finish();
        // Read before the index moves, because CurrentAction then returns another step or none.
        save = finished->ShouldSave();
    }
    IncrementAction();
    StartCurrentAction();
    // Saving comes after the advance. Finishing the last of 3 steps moves the index from 2 to 3,
    // ends the tutorial and saves 3, which the next PostEnd takes as finished.
    if (save && SaveManager::IsValid()) SaveProgress();
}

void TutorialManager::StartCurrentAction() {
    TutorialAction* action = CurrentAction();
    if (!action) return;
    action->Start();
    // Raised after Start, so listeners receive a step that has already begun.
    OnActionChanged.Raise(*action);
}

// The index the save writes is the one after the step just finished; a refused save would lose it until
// some later save, so it is asked again once the save system is free.
void TutorialManager::SaveProgress() {
    // Callers check that the save manager is valid before coming here.
    const bool accepted = SaveManager::Instance()->AsyncSaveCurrentLevelPersistentData();
    if (accepted && savePending) Engine::Console::Log("<TUTORIAL> Step progress saved on retry", this);
    if (!accepted && !savePending)
        Engine::Console::LogWarning("<TUTORIAL> Step save refused, retried at the next save point", this);
    // Updated last because both messages compare with the old value: repeated refusals warn once,
    // and only a save that follows a refusal logs success.
    savePending = !accepted;
}

void TutorialManager::IncrementAction() {
    // Stops the index from growing past the step count after the end.
    if (currentState == State::Finished) return;
    ++currentActionIndex;
    if (currentActionIndex >= StepCount()) SetState(State::Finished);
}

void TutorialManager::SetState(State newState) {
    if (newState == currentState) return;
    currentState = newState;
    // The new state is stored before listeners hear of it, and they hear of Finished before the
    // end effects run.
    OnStateChanged.Raise(newState);
    if (currentState == State::Finished) OnFinished();
}

void TutorialManager::OnFinished() {
    if (SaveManager::IsValid()) SaveManager::Instance()->SetTutorialModeEnabed(false);
    if (OpponentManager::IsValid()) OpponentManager::Instance()->EnableManager();
    if (LevelMusicManager::IsValid()) LevelMusicManager::Instance()->ClearCurrentMusicState();
}

void TutorialManager::TriggerEvent(const std::string& eventName) {
    TutorialAction* action = CurrentAction();
    if (action && currentState == State::Started) action->RecieveEvent(eventName);
}

void TutorialManager::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (auto* level = data ? data->Get<PersistentLevelData>() : nullptr)
        level->SetTutorialState(currentActionIndex);
}

void TutorialManager::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    const int32_t saved = level->CurrentIntroductionState();
    // With 5 steps, a saved -1 becomes 0, 3 stays 3 and 9 becomes 5.
    currentActionIndex = saved < 0 ? 0 : (saved > StepCount() ? StepCount() : saved);
}
