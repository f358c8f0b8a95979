#pragma once
// Runs the level's tutorial once per level slot: an ordered list of authored steps, the index of the
// current one kept in the level slot. While the tutorial runs the save manager saves nothing by itself
// (one asynchronous save after each finished step that asks for it) and the opponents stay switched off;
// at its end saves, opponents and the region's music come back. A slot whose tutorial was finished
// before boots with everything as the scene set it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Game/Scenario/TutorialAction.h"
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class TutorialManager : public Quorvel::SingletonBehaviour<TutorialManager>,
                        public Quorvel::Save::IPersistent {
public:
    enum class State { Awake = 0, Started = 1, Finished = 2 };

    Engine::Event<State> OnStateChanged;
    Engine::Event<TutorialAction&> OnActionChanged;

    // Authored.
    std::vector<std::unique_ptr<TutorialAction>> tutorialActions;
    Engine::Ref<Quorvel::Audio::MusicAsset> introMusic;
    Engine::Ref<Quorvel::Audio::MusicAsset> tutorialMusic;

    bool ShouldDontDestroyOnLoad() const override { return false; }

    // None once the index is past the last step.
    TutorialAction* CurrentAction() const;
    int32_t CurrentActionIndex() const { return currentActionIndex; }
    State CurrentState() const { return currentState; }
    Quorvel::Audio::MusicAsset* IntroMusic() const { return introMusic.get(); }
    Quorvel::Audio::MusicAsset* TutorialMusic() const { return tutorialMusic.get(); }
    // A step's save that the save system refused, waiting for the next save it accepts.
    bool SavePending() const { return savePending; }

    // Once the level slot is loaded: starts the tutorial, or marks it finished without its end effects
    // when the saved index is past the last step.
    void PostEnd();
    // Refused, with an error, unless the tutorial is still asleep.
    void StartTutorial();
    void GoToNextAction();
    void IncrementAction();
    // Runs the forced parts of a step below the current index.
    void SkipAction(int32_t index);
    void SetState(State newState);
    void OnFinished();
    // Hands a timeline signal or scene binding to the current step while the tutorial runs.
    void TriggerEvent(const std::string& eventName);

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    // A saved index below 0 reads as 0; one past the last step as the end.
    void Load(Quorvel::Save::PersistentData& data) override;

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void Update() override;

private:
    int32_t StepCount() const { return static_cast<int32_t>(tutorialActions.size()); }
    void StartCurrentAction();
    void SaveProgress();

    int32_t currentActionIndex = 0;
    State currentState = State::Awake;
    bool savePending = false;

    BOOST_DESCRIBE_CLASS(TutorialManager, (Quorvel::SingletonBehaviour<TutorialManager>),
                         (tutorialActions, introMusic, tutorialMusic, TriggerEvent), (), ())
};
BOOST_DESCRIBE_ENUM(TutorialManager::State, Awake, Started, Finished)
