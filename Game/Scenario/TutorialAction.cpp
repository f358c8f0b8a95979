/*
 * Gives tutorial steps their shared services: toggling authored objects, finding the hero's
 * controller, switching cameras, hosting routines and sending analytics. The controller, director
 * and current camera are static, so a camera switch made by one step is what the next step sees.
 * Calls that need the tutorial manager go through ValidManager and fall back to an empty result
 * without one.
 */
#include "Game/Scenario/TutorialAction.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/Director.h"
#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

ENGINE_REGISTER_TYPE(TutorialAction, void, "TutorialAction")

void TutorialAction::Start() {
    SetObjectsActive(enabledObjectsWhenBeginning, true);
}

void TutorialAction::Finish() {
    SetObjectsActive(enabledObjectsWhenBeginning, false);
}

void TutorialAction::SetObjectsActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects,
                                      bool active) {
    for (const Engine::Ref<Engine::GameObject>& object : objects)
        if (object) object->SetActive(active);
}

PlayerController* TutorialAction::CurrentPlayerController() {
    // The search repeats whenever the cached reference is empty, so a controller that appears
    // later is still found.
    if (!playerController) playerController = Engine::FindObjectOfType<PlayerController>();
    return playerController.get();
}

Engine::GameObject* TutorialAction::DefaultGameplayCamera() {
    // Inactive objects have to be included because SwitchCamera turns this very object off.
    if (!defaultDirector) defaultDirector = Engine::FindObjectOfType<Director>(true);
    return defaultDirector ? &defaultDirector->gameObject() : nullptr;
}

void TutorialAction::SwitchCamera(Engine::GameObject* newCamera) {
    if (!newCamera || newCamera == currentCamera.get()) return;
    // Turning the gameplay camera off first lets it be passed as `newCamera` too: it goes off,
    // then on again, and ends active.
    if (Engine::GameObject* gameplay = DefaultGameplayCamera()) gameplay->SetActive(false);
    newCamera->SetActive(true);
    currentCamera = newCamera;
}

void TutorialAction::SwitchToDefaultCamera(bool copyCameraTransform) {
    Engine::GameObject* gameplay = DefaultGameplayCamera();
    Engine::GameObject* current = currentCamera.get();
    // Already on the gameplay camera, so its placement is left alone even when a copy is asked
    // for.
    if (current && current == gameplay) return;
    // The tutorial's camera goes off even if no gameplay camera is found; `currentCamera` then
    // keeps its old value.
    if (current) current->SetActive(false);
    if (!gameplay) return;
    gameplay->SetActive(true);
    // With no camera recorded there is no transform to copy, and the gameplay camera comes on
    // where it stands.
    if (copyCameraTransform && current) {
        const Engine::Transform& from = current->transform();
        gameplay->transform().SetPositionAndRotation(from.position(), from.rotation());
    }
    currentCamera = gameplay;
}

TutorialManager* TutorialAction::ValidManager() {
    // Validity is tested before Instance is called, and the other manager helpers rely on this one
    // check.
    return TutorialManager::IsValid() ? TutorialManager::Instance() : nullptr;
}

Engine::GameObject* TutorialAction::ManagerObject() {
    TutorialManager* manager = ValidManager();
    return manager ? &manager->gameObject() : nullptr;
}

Engine::RoutineHandle TutorialAction::StartManagerRoutine(Engine::Routine routine) {
    TutorialManager* manager = ValidManager();
    return manager ? manager->StartRoutine(std::move(routine)) : Engine::RoutineHandle{};
}

void TutorialAction::StopManagerRoutine(Engine::RoutineHandle handle) {
    if (TutorialManager* manager = ValidManager()) manager->StopRoutine(handle);
}

const Engine::Object* TutorialAction::HandlerOwner() {
    return ValidManager();
}

namespace {

void Report(Quorvel::Analytics::AnalyticsEvents::TutorialStatus status, const std::string& stepName) {
    using Quorvel::Manager::Analytics::GameAnalyticsManager;
    if (!GameAnalyticsManager::IsValid()) return;
    GameAnalyticsManager::Instance()->CustomEvent(
        Quorvel::Analytics::AnalyticsEvents::TutorialEvent(status, stepName));
}

}  // namespace

void TutorialAction::ReportStarted(const std::string& stepName) {
    Report(Quorvel::Analytics::AnalyticsEvents::TutorialStatus::Start, stepName);
}

void TutorialAction::ReportCompleted(const std::string& stepName) {
    Report(Quorvel::Analytics::AnalyticsEvents::TutorialStatus::Complete, stepName);
}
