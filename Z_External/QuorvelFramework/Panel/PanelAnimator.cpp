/*
 * Registers the animator type and supplies a routine that ignores the animation and direction it
 * is given.
 */
#include "Z_External/QuorvelFramework/Panel/PanelAnimator.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Panel::PanelAnimator, Engine::Behaviour, "Quorvel.Panel.PanelAnimator")

namespace Quorvel::Panel {

Engine::Routine PanelAnimator::Coroutine_PlayAnimation(PanelAnimation*, bool,
                                                       std::function<void()> Callback) {
    co_await Engine::NextFrame{};
    // An empty callback is allowed and skipped.
    if (Callback) Callback();
}

}  // namespace Quorvel::Panel
