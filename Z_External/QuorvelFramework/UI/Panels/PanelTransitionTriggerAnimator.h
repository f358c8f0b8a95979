#pragma once
// A transition that fires an animator trigger and waits for the animation: to the end of the current
// state (single animation), or until the animator moves on to another clip (dual animation).
#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransition.h"

namespace Quorvel::UI {

class PanelTransitionTriggerAnimator : public PanelTransition {
public:
    enum class EAnimationType : int32_t { eSingleAnimation = 0, eDualAnimation = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EAnimationType, eSingleAnimation, eDualAnimation)

    Engine::Ref<Engine::Animator> animator;
    std::string openTrigger;
    EAnimationType openAnimationType = EAnimationType::eDualAnimation;
    std::string closeTrigger;
    EAnimationType closeAnimationType = EAnimationType::eDualAnimation;

protected:
    void OnInitialize(ETransitionType type) override;
    bool Execute(ETransitionType type, float time) override;

private:
    // Stepped by hand, once per Execute, not by the routine scheduler.
    static Engine::Routine WaitForAnimation(Engine::Ref<Engine::Animator> animator, EAnimationType type);

    Engine::Routine routine;

    BOOST_DESCRIBE_CLASS(PanelTransitionTriggerAnimator, (PanelTransition),
                         (animator, openTrigger, openAnimationType, closeTrigger, closeAnimationType), (), ())
};

}  // namespace Quorvel::UI
