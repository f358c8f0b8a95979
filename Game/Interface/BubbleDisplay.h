#pragma once
// A small world-space panel that fades in when the hero comes near something and out when he leaves. Two
// canvas groups multiply: the show/hide one follows the approach, the forced one hides the bubble for a
// while (a fight, a sequence) without losing what the approach asked for.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/CanvasGroup.h"

class BubbleDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> alphaCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> forcedAlphaCanvasGroup;
    float appearingDuration = 0.5f;
    float disappearingDuration = 0.5f;

    void Display();
    void Hide();
    void ForceHide();
    void UnforceHide();

    // Moves the group's alpha from where it stands to `target` over `duration` (scaled time).
    static Engine::Routine Fade(Engine::Ref<Engine::CanvasGroup> group, float duration, float target);

private:
    void FadeShown(float duration, float target);
    void FadeForced(float duration, float target);

    Engine::RoutineHandle displayCoroutine;
    Engine::RoutineHandle forceAlphaCoroutine;

    BOOST_DESCRIBE_CLASS(BubbleDisplay, (Engine::Behaviour),
                         (alphaCanvasGroup, forcedAlphaCanvasGroup, appearingDuration, disappearingDuration,
                          Display, Hide, ForceHide, UnforceHide),
                         (), ())
};
