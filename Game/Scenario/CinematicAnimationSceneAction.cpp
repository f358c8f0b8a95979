/*
 * Runs one tutorial step around a timeline. Start sets up the scene, the hero and his double, then
 * plays the director, and a routine polls the director once a frame until it stops and sets
 * isDone. While it plays, RecieveEvent can hand the view back to the default camera. Finish clears
 * the fog, shows the hidden objects again and leaves the base class's own Finish to a second
 * routine.
 */
#include "Game/Scenario/CinematicAnimationSceneAction.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/CityDisplay.h"
#include "Game/Scenario/CinematicsPlayerCharacter.h"

ENGINE_REGISTER_TYPE(CinematicAnimationSceneAction, TutorialAction, "CinematicAnimationSceneAction")

namespace {

void SetAll(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const Engine::Ref<Engine::GameObject>& object : objects)
        if (object) object->SetActive(active);
}

void DisableJoystick() {
    if (PlayerController* controller = TutorialAction::CurrentPlayerController())
        controller->DisableJoystick();
}

}  // namespace

void CinematicAnimationSceneAction::Start() {
    TutorialAction::Start();
    Engine::RenderSettings::SetFog(true);
    if (CityDisplay* display = Engine::FindObjectOfType<CityDisplay>()) display->HideCityDisplay();
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>(true);
    DisableJoystick();
    // The double plays the hero, bare-headed and without armour.
    CinematicsPlayerCharacter* actor = Engine::FindObjectOfType<CinematicsPlayerCharacter>(true);
    if (actor) {
        actor->gameObject().SetActive(true);
        actor->SetArmor(CinematicsPlayerCharacter::ArmorType::None);
        actor->SetHelmetEnabled(false);
    }
    if (playerSpawnPoint) {
        // With a spawn point at height 2 the double's hips go to 2.25 and the hero to 2. The
        // double moves only if its rig is already in ragdoll, because TeleportRagdoll otherwise
        // returns early.
        if (actor) actor->TeleportRagdoll(playerSpawnPoint->position() + Engine::Vector3::up() * kSpawnRaise);
        if (hero) hero->Teleport(playerSpawnPoint->position());
    }
    SetAll(objectsToEnable, true);
    // Repeated once the objects are enabled, so the joystick ends up off whatever their activation
    // did to it.
    DisableJoystick();
    SwitchCamera(introCamera.get());
    // Runs after the enabling pass, so an object in both lists is hidden during the cinematic.
    SetAll(objectsToDisable, false);
    if (!playableDirector) return;
    // Play has to come before the routine: a loop that found the director stopped would end at
    // once and set isDone before the cinematic had run.
    playableDirector->Play();
    StartManagerRoutine(WaitForTimeline());
}

Engine::Routine CinematicAnimationSceneAction::WaitForTimeline() {
    while (IsPlaying(playableDirector)) co_await Engine::NextFrame{};
    isDone = true;
}

void CinematicAnimationSceneAction::RecieveEvent(const std::string& eventName) {
    if (eventName == "SwitchCamera") SwitchToDefaultCamera(false);
}

void CinematicAnimationSceneAction::Finish() {
    Engine::RenderSettings::SetFog(false);
    // Switches on every listed object, even one that was inactive before Start, since no earlier
    // state is kept.
    SetAll(objectsToDisable, true);
    StartManagerRoutine(FinishNextFrame());
}

Engine::Routine CinematicAnimationSceneAction::FinishNextFrame() {
    co_await Engine::NextFrame{};
    TutorialAction::Finish();
}
