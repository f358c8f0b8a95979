/*
 * Registers the panel component, looks up its animator on waking and answers a close request with
 * a warning.
 */
#include "Z_External/QuorvelFramework/Panel/PanelInterface.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Panel::PanelInterface, Engine::Behaviour, "Quorvel.Panel.PanelInterface")

namespace Quorvel::Panel {

void PanelInterface::Awake() {
    // Stored before the hook, so OnPanelAwake can already use Animator().
    animator = gameObject().GetComponent<PanelAnimator>();
    OnPanelAwake();
}

void PanelInterface::Close() {
    Log::LogMsg(Log::MsgType::Warning, "PanelInterface", "The panel is already closed");
}

}  // namespace Quorvel::Panel
