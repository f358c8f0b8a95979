/*
 * Save events are turned into a visible icon: Start subscribes according to notifySaveType, both
 * handlers pass the operation to ShowOperation, and that starts the DisplayStatus routine, which
 * hides the object again at its end. The routine polls the operation once per frame instead of
 * waiting for its completion callback. OnDestroy tests the same flags as Start, so notifySaveType
 * must not change in between or the removals no longer match the subscriptions.
 */
#include "Z_External/QuorvelFramework/Save/Component/SaveStatusAnimation.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(Quorvel::Save::Component::SaveStatusAnimation, Engine::Behaviour,
                     "Quorvel.Save.Component.SaveStatusAnimation")

namespace Quorvel::Save::Component {

// All has every lower bit set, so masking it with Persistent (1) or SimpleData (2) is non-zero and
// both events are taken.
void SaveStatusAnimation::Start() {
    if (Shows(SaveType::Persistent))
        SaveSystem::OnPersistentSaveAsync.Add(this, &SaveStatusAnimation::SaveSystem_OnPersistentSaveAsync);
    if (Shows(SaveType::SimpleData))
        SaveSystem::OnDataSaveAsync.Add(this, &SaveStatusAnimation::SaveSystem_OnDataSaveAsync);
    // The subscriptions outlive the hiding, which is how a later save brings the object back.
    gameObject().SetActive(false);
    if (!display) display = GetComponent<Engine::Graphic>();
}

void SaveStatusAnimation::OnDestroy() {
    if (Shows(SaveType::Persistent))
        SaveSystem::OnPersistentSaveAsync.Remove(this,
                                                 &SaveStatusAnimation::SaveSystem_OnPersistentSaveAsync);
    if (Shows(SaveType::SimpleData))
        SaveSystem::OnDataSaveAsync.Remove(this, &SaveStatusAnimation::SaveSystem_OnDataSaveAsync);
}

void SaveStatusAnimation::SaveSystem_OnPersistentSaveAsync(SaveSystem::SaveOperationPtr saveOperation) {
    ShowOperation(saveOperation);
}

void SaveStatusAnimation::SaveSystem_OnDataSaveAsync(SaveSystem::SaveOperationPtr saveOperation) {
    ShowOperation(saveOperation);
}

// Needs to do nothing, because DisplayStatus sees the end of the save through IsFinished.
void SaveStatusAnimation::SaveOperation_OnCompleted(SaveSystem::SaveOperation&) {}

// The colour's own alpha is dropped in favour of the argument, which lets the fade reuse the
// constant colours.
void SaveStatusAnimation::SetColor(Engine::Color color, float alpha) {
    if (!display || !applyColors) return;
    display->color = {color.r, color.g, color.b, alpha};
}

void SaveStatusAnimation::Rotate(float deltaTime) {
    // At 180 degrees per second, a frame of 0.02 s turns the icon by 3.6 degrees.
    transform().Rotate(Engine::Vector3{0.f, 0.f, 1.f}, rotationSpeed * deltaTime, Engine::Space::Self);
}

void SaveStatusAnimation::ShowOperation(const SaveSystem::SaveOperationPtr& saveOperation) {
    if (!saveOperation) return;
    // Comes before the routine starts, since the object is inactive between saves.
    gameObject().SetActive(true);
    StopAllRoutines();  // an earlier save's display ends at once
    StartRoutine(DisplayStatus(saveOperation));
    saveOperation->OnCompleted.Add(this, &SaveStatusAnimation::SaveOperation_OnCompleted);
}

// The pointer is taken by value so that the suspended routine keeps the operation alive; a
// reference could dangle after the first co_await.
Engine::Routine SaveStatusAnimation::DisplayStatus(SaveSystem::SaveOperationPtr saveOperation) {
    // Without a graphic there is nothing to show: hide rather than stay up for good.
    if (!display) {
        gameObject().SetActive(false);
        co_return;
    }
    SetColor(kRunningColor, 1.f);
    // An operation that has already finished skips this loop and goes straight to its final
    // colour.
    while (!saveOperation->IsFinished()) {
        Rotate(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
    // A task that failed has no result of its own: shown as a failure.
    const bool succeeded =
        saveOperation->HasResult() && saveOperation->Result() == SaveSystem::DataOperation::Success;
    const Engine::Color finalColor = succeeded ? kSuccessColor : kFailureColor;
    Timer timer(displayStatusDuration, false);
    while (!timer.IsOver()) {
        const float dt = Engine::Time::deltaTime();
        Rotate(dt);
        // Set before the timer advances, so the fade begins at full opacity; halfway through 1.5 s
        // the alpha is 0.5.
        SetColor(finalColor, timer.NormalizedRemaining());
        timer.Update(dt);
        co_await Engine::NextFrame{};
    }
    gameObject().SetActive(false);
}

}  // namespace Quorvel::Save::Component
