#pragma once
// A tutorial step that plays an authored cinematic: fog on, the city display and the joystick off, the
// cinematic's camera on, some objects shown and others hidden, until the timeline stops. The timeline
// hands the view back to the gameplay camera with its "SwitchCamera" signal.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Scenario/TutorialAction.h"

class CinematicAnimationSceneAction : public TutorialAction {
public:
    enum class DirectorCamera { IntroCamera = 0, GameplayCamera = 1 };

    // The double's ragdoll lands a little above the spawn point.
    static constexpr float kSpawnRaise = 0.25f;

    // Authored.
    Engine::Ref<Engine::PlayableDirector> playableDirector;  // without one the step never ends by itself
    std::vector<Engine::Ref<Engine::GameObject>> objectsToEnable;
    Engine::Ref<Engine::Transform> playerSpawnPoint;  // optional
    std::vector<Engine::Ref<Engine::GameObject>> objectsToDisable;
    Engine::Ref<Engine::GameObject> introCamera;
    Engine::Ref<Engine::GameObject> talkingMinionInterScene;

    bool IsDone() const override { return isDone; }
    void Start() override;
    // The objects hidden for the cinematic come back at once; the step's own objects go a frame later.
    void Finish() override;
    void RecieveEvent(const std::string& eventName) override;

private:
    Engine::Routine WaitForTimeline();
    Engine::Routine FinishNextFrame();

    bool isDone = false;

    BOOST_DESCRIBE_CLASS(CinematicAnimationSceneAction, (TutorialAction),
                         (playableDirector, objectsToEnable, playerSpawnPoint, objectsToDisable, introCamera,
                          talkingMinionInterScene),
                         (), ())
};
BOOST_DESCRIBE_ENUM(CinematicAnimationSceneAction::DirectorCamera, IntroCamera, GameplayCamera)
