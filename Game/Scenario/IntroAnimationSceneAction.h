#pragma once
// The tutorial's opening: the hero, in gold armour, walks to an arrow; once he enters the start trigger he
// is walked to his mark, the armour goes, the view glides to the gameplay camera's place and the
// introduction timeline plays. Its end is never saved: a restart replays the introduction.
#include <boost/describe.hpp>

#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/ArmorPainter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Scenario/PlayerTriggerEvent.h"
#include "Game/Scenario/PropagateMinionEvent.h"
#include "Game/Scenario/TutorialAction.h"

class IntroAnimationSceneAction : public TutorialAction {
public:
    static constexpr float kWalkSpeed = 5.f;
    static constexpr float kCameraGlideDuration = 0.6f;
    static constexpr float kMarkerOffset = 0.1f;

    // Authored.
    Engine::Ref<Engine::Transform> playerSpawnPoint;  // optional
    Engine::Ref<PlayerTriggerEvent> startAnimationTrigger;
    Engine::Ref<Engine::Transform> playerDummy;  // optional: where the hero walks before the timeline
    Engine::Ref<Engine::PlayableDirector> introductionScene;
    Engine::Ref<PropagateMinionEvent> minionEventPropagation;  // optional: else one under the tutorial
    Engine::Ref<Engine::Transform> defaultMarkerTarget;        // optional
    Engine::Ref<Engine::VirtualCamera> defaultCamera;          // optional
    Engine::Ref<Engine::GameObject> introCamera;

    bool ShouldSave() const override { return false; }
    bool IsDone() const override { return done; }
    void Start() override;

    // The hero reached the start trigger: the walk to the mark, then the introduction.
    void OnPlayerEnteredStartTrigger();

private:
    void PlayIntroductionScene();
    Engine::Routine GlideCamera();
    Engine::Routine WaitForIntroduction();

    bool done = false;
    Engine::EventToken walkInHandler;
    Engine::Ref<PlayerCharacter> playerCharacter;
    Engine::Ref<ArmorPainter> painter;
    Engine::Ref<Engine::Camera> mainCamera;

    BOOST_DESCRIBE_CLASS(IntroAnimationSceneAction, (TutorialAction),
                         (playerSpawnPoint, startAnimationTrigger, playerDummy, introductionScene,
                          minionEventPropagation, defaultMarkerTarget, defaultCamera, introCamera),
                         (), ())
};
