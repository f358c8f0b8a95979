/*
 * Subscribes to the toggle on the same object at start, triggers the authored feedback on each
 * switch and unsubscribes on destruction.
 */
#include "Z_External/QuorvelFramework/Haptics/Components/HapticsToggle.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Haptics::Components::HapticsToggle, Engine::Behaviour,
                     "Quorvel.Haptics.Components.HapticsToggle")

namespace Quorvel::Haptics::Components {

using Mobile::HapticsManager;

void HapticsToggle::Start() {
    if (!HapticsManager::IsValid()) return;
    // Kept as a member, unlike a local, because OnDestroy needs the same toggle to unsubscribe.
    toggle = gameObject().GetComponent<UI::Toggle::IToggle>();
    if (!toggle) {
        Log::LogMsg(Log::MsgType::Error, "HapticsButton", "There is no button linked to the haptics button",
                    &gameObject());
        return;
    }
    toggle->OnSwitch.Add(this, &HapticsToggle::Event_OnSwitch);
}

void HapticsToggle::OnDestroy() {
    // The reference is still empty when Start left early or found no toggle; there is then no
    // subscription to remove.
    if (HapticsManager::IsValid() && toggle) toggle->OnSwitch.Remove(this, &HapticsToggle::Event_OnSwitch);
}

void HapticsToggle::Event_OnSwitch(bool) {
    if (HapticsManager::IsValid()) HapticsManager::Instance()->Trigger(feedbackType);
}

}  // namespace Quorvel::Haptics::Components
