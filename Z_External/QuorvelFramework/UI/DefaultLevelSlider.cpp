/*
 * Shows a level's progress and writes the current and next level numbers into two text objects.
 * Awake sets the slider's range and builds the text modifiers. UpdateSlider then sets the value
 * outright or starts MoveSlider, which goes on from the value shown at that moment.
 */
#include "Z_External/QuorvelFramework/UI/DefaultLevelSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::DefaultLevelSlider, Engine::Behaviour, "Quorvel.UI.DefaultLevelSlider")

namespace Quorvel::UI {

void DefaultLevelSlider::Awake() {
    if (slider) {
        slider->SetMinValue(0.f);
        slider->SetMaxValue(1.f);
        slider->SetValue(0.f);
        slider->interactable = false;
    } else {
        Log::LogMsg(Log::MsgType::Error, "LevelSlider", "Unable to Initialize, missing slider reference",
                    &gameObject());
    }
    currentLevelModifier.emplace(currentLevelNumber.get());
    nextLevelModifier.emplace(nextLevelNumber.get());
    // Comes after both modifiers exist, so a number given before waking is written now.
    SetLevelNumber(currentLevel);
}

void DefaultLevelSlider::SetLevelNumber(int32_t levelNumber) {
    currentLevel = levelNumber;
    if (currentLevelModifier && currentLevelModifier->IsAvailable())
        currentLevelModifier->SetText(std::to_string(levelNumber));
    if (nextLevelModifier && nextLevelModifier->IsAvailable())
        nextLevelModifier->SetText(std::to_string(levelNumber + levelDifference));
}

void DefaultLevelSlider::UpdateSlider(float newValue) {
    if (!slider) return;
    // A speed that cannot move the slider in finite time sets it at once.
    if (updateType == EUpdateType::eImmediate || !isActiveAndEnabled() || updateSpeed <= 0.f) {
        slider->SetValue(newValue);
        return;
    }
    // Ends an earlier move, so that two routines never pull the slider towards different targets.
    StopAllRoutines();
    StartRoutine(MoveSlider(newValue));
}

// Moves down as well as up: the duration is the distance over the speed.
Engine::Routine DefaultLevelSlider::MoveSlider(float target) {
    const float start = slider->value();
    // From 0.2 to 0.7 at speed 0.5 this gives 1 second.
    const float duration = std::fabs(target - start) / updateSpeed;
    // With nothing to travel the duration is 0; starting at 1 skips the loop and its division.
    float progress = duration > 0.f ? 0.f : 1.f;
    while (progress < 1.f) {
        progress += Engine::Time::deltaTime() / duration;
        // The last step may pass 1, such as 0.95 plus 0.1, so it is clamped. The slider is tested
        // again because frames pass between steps.
        if (slider) slider->SetValue(start + (target - start) * std::clamp(progress, 0.f, 1.f));
        co_await Engine::NextFrame{};
    }
    if (slider) slider->SetValue(target);
}

}  // namespace Quorvel::UI
