#pragma once
// Fades a dashed line in while the hero stands by any next-tier sign post, and out when he leaves it. A
// new fade starts from wherever the last one stopped.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Rendering/Shapes.h"

class NextTierSignPost;

class DashedLineTierLockDisplay : public Engine::Behaviour {
public:
    static inline const char* const OnEnteringNewCell = "OnEnteringNewCell";

    // Authored.
    float appearDuration = 0.5f;
    float disapearDuration = 0.5f;
    Engine::Ref<Engine::DashedLine> line;

    void Awake() override;
    void OnDestroy() override;

    void Display(NextTierSignPost& signPost);
    void Hide(NextTierSignPost& signPost);

private:
    void StartFade(float target, float duration);
    Engine::Routine Fade(float target, float duration);

    Engine::RoutineHandle displayCoroutine;

    BOOST_DESCRIBE_CLASS(DashedLineTierLockDisplay, (Engine::Behaviour),
                         (appearDuration, disapearDuration, line), (), ())
};
