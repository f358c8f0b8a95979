/*
 * Turns a panel's open or close into one animator trigger and a coroutine that ends when the
 * animation is judged over. OnInitialize chooses the trigger and the wait rule by the transition
 * type and replaces any earlier routine; Execute then steps that routine by hand, so the wait
 * advances only as often as Execute is called. Without an animator the error is logged and Execute
 * returns false.
 */
#include "Z_External/QuorvelFramework/UI/Panels/PanelTransitionTriggerAnimator.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Helper/AnimationHelper.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::PanelTransitionTriggerAnimator, Quorvel::UI::PanelTransition,
                     "Quorvel.UI.PanelTransitionTriggerAnimator")

namespace Quorvel::UI {

using Helper::AnimationHelper;

void PanelTransitionTriggerAnimator::OnInitialize(ETransitionType type) {
    if (!animator) {
        Log::LogMsg(Log::MsgType::Error, "PanelTransitionTriggerAnimator",
                    "Unable to trigger the transitions", &gameObject());
        return;
    }
    const bool close = type == ETransitionType::eClose;
    animator->SetTrigger(close ? closeTrigger : openTrigger);
    routine = WaitForAnimation(animator, close ? closeAnimationType : openAnimationType);
}

bool PanelTransitionTriggerAnimator::Execute(ETransitionType, float) {
    if (!animator || !routine.valid()) return false;
    return routine.Step();
}

Engine::Routine PanelTransitionTriggerAnimator::WaitForAnimation(Engine::Ref<Engine::Animator> animator,
                                                                 EAnimationType type) {
    // Gives the animator a frame to react to the trigger; read at once, the state could still be
    // the one before it.
    co_await Engine::NextFrame{};
    if (type == EAnimationType::eSingleAnimation) {
        while (animator && AnimationHelper::AnimatorCurrentNormalizedTime(*animator) < 1.f)
            co_await Engine::NextFrame{};
    } else if (type == EAnimationType::eDualAnimation) {
        // The clip is sampled once, after that frame, and serves as the reference: the wait ends
        // at the first different clip, or when the animator is gone.
        const Engine::AnimationClip* playing =
            animator ? AnimationHelper::GetCurrentPlayedAnimationClip(*animator) : nullptr;
        while (animator && AnimationHelper::GetCurrentPlayedAnimationClip(*animator) == playing)
            co_await Engine::NextFrame{};
    }
}

}  // namespace Quorvel::UI
