/*
 * Start looks up the hero, his armour painter and the main camera, dresses the scene, then leaves
 * the step waiting on the start trigger. The trigger's handler walks the hero to his mark when one
 * is set and a controller exists, and PlayIntroductionScene follows on arrival, or at once
 * otherwise. That method launches two routines side by side: one glides the gameplay camera, the
 * other watches the timeline and sets the flag that IsDone reports. The references found in Start
 * are shared by these later stages, which test them again because objects may vanish in between.
 */
#include "Game/Scenario/IntroAnimationSceneAction.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/PlayerCity.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/Director.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(IntroAnimationSceneAction, TutorialAction, "IntroAnimationSceneAction")

namespace {

using Painted = ArmorPainter::RendererIdentifier;

}  // namespace

void IntroAnimationSceneAction::Start() {
    TutorialAction::Start();
    playerCharacter = Engine::FindObjectOfType<PlayerCharacter>();
    painter = playerCharacter ? playerCharacter->GetComponentInChildren<ArmorPainter>(true) : nullptr;
    const PlayerCity* city = Engine::FindObjectOfType<PlayerCity>();
    ReportStarted("WalkToArrow");
    // The arrow shows the way to the start: the authored target, or the city's own cell.
    Engine::Transform* markerTarget = defaultMarkerTarget.get();
    // With neither an authored target nor a city cell, the target stays null and no arrow is
    // placed.
    if (!markerTarget && city && city->Territory().City())
        markerTarget = &city->Territory().City()->transform();
    if (const Director* director = Engine::FindObjectOfType<Director>(true))
        mainCamera = director->GetComponentInChildren<Engine::Camera>(true);
    if (markerTarget)
        ArrowQuestMarker::AddQuestMarker(
            &markerTarget->gameObject(), kMarkerOffset,
            defaultMarkerTarget ? markerTarget->localScale() : Engine::Vector3::one(),
            ArrowQuestMarker::MarkerType::Additional);
    // The painter is looked up through the hero, so a painter found here means the hero exists
    // too, and he needs no check of his own.
    if (ArmorPainter* paint = painter.get()) {
        paint->PaintMesh(Painted::Armor, "GoldArmor");
        paint->PaintMesh(Painted::Helmet, "GoldHelmet");
        playerCharacter->SetActiveArmor(true);
        playerCharacter->SetActiveHelmet(true);
    }
    if (CityDisplay* display = Engine::FindObjectOfType<CityDisplay>()) display->HideCityDisplay();
    if (!minionEventPropagation)
        minionEventPropagation = GetManagerComponentInChildren<PropagateMinionEvent>();
    if (minionEventPropagation) minionEventPropagation->TriggerCheers();
    if (playerSpawnPoint && playerCharacter) playerCharacter->Teleport(playerSpawnPoint->position());
    // The token is kept so that the handler can unsubscribe itself on the first entry.
    if (startAnimationTrigger && introductionScene)
        walkInHandler = Listen(startAnimationTrigger->OnPlayerTrigger,
                               [this](PlayerCharacter&) { OnPlayerEnteredStartTrigger(); });
    // The override has to come before the introduction plays: PauseCurrent does nothing unless an
    // override is running.
    if (LevelMusicManager::IsValid() && TutorialManager::IsValid())
        LevelMusicManager::Instance()->OverrideCurrentMusic(TutorialManager::Instance()->IntroMusic());
}

void IntroAnimationSceneAction::OnPlayerEnteredStartTrigger() {
    // A trigger that fires on every entry still starts the introduction once.
    if (startAnimationTrigger) StopListening(startAnimationTrigger->OnPlayerTrigger, walkInHandler);
    ReportCompleted("WalkToArrow");
    PlayerController* controller = CurrentPlayerController();
    if (controller) controller->DisableJoystick();
    ArrowQuestMarker::RemoveCurrentQuestMarker();
    if (playerDummy && controller) {
        // The step goes with its tutorial manager, the walk may outlive both.
        Engine::Ref<TutorialManager> owner =
            TutorialManager::IsValid() ? TutorialManager::Instance() : nullptr;
        // The introduction is started from the arrival callback, so the armour stays on and the
        // timeline waits until the walk ends.
        controller->MoveToward(playerDummy->position(), kWalkSpeed, true, true, [this, owner] {
            if (owner) PlayIntroductionScene();
        });
    } else {
        PlayIntroductionScene();
    }
    Engine::Console::Log("Tried to pause");
}

void IntroAnimationSceneAction::PlayIntroductionScene() {
    // The timeline must be started before WaitForIntroduction looks at it, or the wait would find
    // nothing playing and finish the step at once.
    if (introductionScene) introductionScene->Play();
    if (ArmorPainter* paint = painter.get()) {
        paint->ResetAll();
        if (playerCharacter) {
            playerCharacter->SetActiveArmor(false);
            playerCharacter->SetActiveHelmet(false);
        }
    }
    // The glide runs as its own routine, so its 0.6 seconds pass while the timeline plays instead
    // of delaying it.
    if (defaultCamera) StartManagerRoutine(GlideCamera());
    SwitchCamera(introCamera.get());
    StartManagerRoutine(WaitForIntroduction());
    if (LevelMusicManager::IsValid()) LevelMusicManager::Instance()->PauseCurrent();
}

// The gameplay camera starts where the main camera stands and reaches its own place in a moment.
Engine::Routine IntroAnimationSceneAction::GlideCamera() {
    if (!mainCamera || !defaultCamera) co_return;
    const Engine::Vector3 start = mainCamera->transform().position();
    const Engine::Vector3 end = defaultCamera->transform().position();
    Timer timer(kCameraGlideDuration, false);
    while (!timer.IsOver()) {
        // The camera is tested again after each suspended frame, since it may have been destroyed
        // meanwhile.
        if (!defaultCamera) co_return;
        // With a glide of 0.6 seconds, 0.3 seconds elapsed give t = 0.5, halfway between the two
        // places.
        const float t = std::clamp(timer.NormalizedElapsed(), 0.f, 1.f);
        defaultCamera->transform().SetPosition(Engine::Vector3::Lerp(start, end, t));
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    // The loop ends without drawing the finished timer's position, so the exact end is set here.
    if (defaultCamera) defaultCamera->transform().SetPosition(end);
}

Engine::Routine IntroAnimationSceneAction::WaitForIntroduction() {
    while (IsPlaying(introductionScene)) co_await Engine::NextFrame{};
    done = true;
}
