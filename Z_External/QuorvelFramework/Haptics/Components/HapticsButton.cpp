/*
 * Subscribes to the click of the button on the same object at start and passes each click to the
 * haptics manager with the authored feedback type.
 */
#include "Z_External/QuorvelFramework/Haptics/Components/HapticsButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"

ENGINE_REGISTER_TYPE(Quorvel::Haptics::Components::HapticsButton, Engine::Behaviour,
                     "Quorvel.Haptics.Components.HapticsButton")

namespace Quorvel::Haptics::Components {

using Mobile::HapticsManager;

void HapticsButton::Start() {
    // Start is the only place that subscribes, so without a valid manager here later clicks stay
    // silent.
    if (!HapticsManager::IsValid()) return;
    Engine::Button* button = gameObject().GetComponent<Engine::Button>();
    if (!button) {
        Log::LogMsg(Log::MsgType::Error, "HapticsButton", "There is no button linked to the haptics button",
                    &gameObject());
        return;
    }
    // Bound to this component, so the button drops it when the component goes.
    button->onClick.Add(this, &HapticsButton::OnClick);
}

void HapticsButton::OnClick() {
    // Asked again on each click, since the manager may have gone since Start.
    if (HapticsManager::IsValid()) HapticsManager::Instance()->Trigger(feedbackType);
}

}  // namespace Quorvel::Haptics::Components
