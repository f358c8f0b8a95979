/*
 * Turns the sign posts' static approach and leave events into one alpha fade on the line. Display
 * and Hide both go through StartFade, which stops the running fade before starting another, so two
 * fades never compete for the alpha.
 */
#include "Game/City/DashedLineTierLockDisplay.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/NextTierSignPost.h"

ENGINE_REGISTER_TYPE(DashedLineTierLockDisplay, Engine::Behaviour, "DashedLineTierLockDisplay")

void DashedLineTierLockDisplay::Awake() {
    NextTierSignPost::OnCharacterApproach.Add(this, &DashedLineTierLockDisplay::Display);
    NextTierSignPost::OnCharacterLeave.Add(this, &DashedLineTierLockDisplay::Hide);
}

void DashedLineTierLockDisplay::OnDestroy() {
    NextTierSignPost::OnCharacterApproach.Remove(this, &DashedLineTierLockDisplay::Display);
    NextTierSignPost::OnCharacterLeave.Remove(this, &DashedLineTierLockDisplay::Hide);
}

void DashedLineTierLockDisplay::Display(NextTierSignPost&) {
    StartFade(1.f, appearDuration);
}

void DashedLineTierLockDisplay::Hide(NextTierSignPost&) {
    StartFade(0.f, disapearDuration);
}

void DashedLineTierLockDisplay::StartFade(float target, float duration) {
    if (displayCoroutine) StopRoutine(displayCoroutine);
    displayCoroutine = {};
    // On an inactive object no fade starts and the line keeps its current alpha.
    if (gameObject().activeInHierarchy()) displayCoroutine = StartRoutine(Fade(target, duration));
}

Engine::Routine DashedLineTierLockDisplay::Fade(float target, float duration) {
    Engine::DashedLine* shape = line.get();
    if (!shape) co_return;
    // A fade-in interrupted at 0.4 is followed by a fade from 0.4 to 0 over the full duration.
    const float from = shape->color.a;
    // A zero duration skips the loop, and with it the division.
    for (float elapsed = 0.f; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        if (!(shape = line.get())) co_return;
        shape->SetAlpha(from + std::clamp(elapsed / duration, 0.f, 1.f) * (target - from));
        co_await Engine::NextFrame{};
    }
    // The loop stops before writing the full target, so it is set here.
    if ((shape = line.get())) shape->SetAlpha(target);
    displayCoroutine = {};
}
