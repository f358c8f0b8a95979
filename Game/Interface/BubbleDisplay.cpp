/*
 * Runs two independent alpha fades, one per canvas group, each with its own routine handle.
 * Starting a fade stops the previous one on that group, so two routines never write the same
 * alpha, and the new one continues from the alpha reached so far.
 */
#include "Game/Interface/BubbleDisplay.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BubbleDisplay, Engine::Behaviour, "BubbleDisplay")

Engine::Routine BubbleDisplay::Fade(Engine::Ref<Engine::CanvasGroup> group, float duration, float target) {
    if (!group) co_return;
    const float start = group->alpha;
    // The group may disappear while the routine waits, so it is tested again after each frame.
    // With a duration of 0 the loop is skipped and the target is set at once.
    for (float elapsed = 0.f; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        if (!group) co_return;
        group->alpha = start + (target - start) * std::clamp(elapsed / duration, 0.f, 1.f);
        co_await Engine::NextFrame{};
    }
    if (group) group->alpha = target;
}

void BubbleDisplay::FadeShown(float duration, float target) {
    if (displayCoroutine) StopRoutine(displayCoroutine);
    displayCoroutine = StartRoutine(Fade(alphaCanvasGroup, duration, target));
}

void BubbleDisplay::FadeForced(float duration, float target) {
    if (forceAlphaCoroutine) StopRoutine(forceAlphaCoroutine);
    forceAlphaCoroutine = StartRoutine(Fade(forcedAlphaCanvasGroup, duration, target));
}

void BubbleDisplay::Display() {
    FadeShown(appearingDuration, 1.f);
}

void BubbleDisplay::Hide() {
    FadeShown(disappearingDuration, 0.f);
}

void BubbleDisplay::ForceHide() {
    FadeForced(disappearingDuration, 0.f);
}

void BubbleDisplay::UnforceHide() {
    FadeForced(appearingDuration, 1.f);
}
