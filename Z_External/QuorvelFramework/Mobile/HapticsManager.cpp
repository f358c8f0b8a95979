/*
 * On awake the manager loads the stored choice, creates the handler and brings the two into
 * agreement. Later changes, from callers or from the settings events, end in StoreChoice, which
 * writes the preference and then tells the handler. Trigger reads both: a request reaches the
 * handler only when the device supports haptics and the stored choice is on.
 */
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"
#include "Z_External/QuorvelFramework/Mobile/Haptics/TapticFeedbackHandler.h"

ENGINE_REGISTER_TYPE(Quorvel::Mobile::HapticsManager, Engine::Behaviour, "Quorvel.Mobile.HapticsManager")

namespace Quorvel::Mobile {

using Game::GlobalGameEvents;
using Game::GlobalEvent::Settings;

void HapticsManager::SingletonAwake() {
    // The preference and the handler must both exist before the check below, which reads them;
    // true is the default for a player who has not chosen yet.
    hapticsEnabled = std::make_unique<Data::PrefsBool>(kHapticsEnabledKey, true);
    InitializeHandler();
    // A device without haptics stores false, so the settings show the switch off.
    if (hapticsAvailable() && hapticsEnabled->value)
        EnableHaptics();
    else
        DisableHaptics();
    // Bound to this object, so the bus drops them once the manager is gone.
    GlobalGameEvents::RegisterEvent(Settings::SwitchOffHaptics, this, &HapticsManager::DisableHaptics);
    GlobalGameEvents::RegisterEvent(Settings::SwitchOnHaptics, this, &HapticsManager::EnableHaptics);
}

void HapticsManager::InitializeHandler() {
    handler = std::make_unique<Haptics::TapticFeedbackHandler>(gameObject());
}

// Without a handler, as before SingletonAwake has run, the request is logged as an error and
// dropped. An unsupported device or a switched-off choice is a normal state and returns silently.
void HapticsManager::Trigger(EHapticFeedback feedback) {
    if (!handler) {
        Log::LogMsg(Log::MsgType::Error, "HapticsManager",
                    "Unable to find any Handler for the Haptics Manager", &gameObject());
        return;
    }
    if (!handler->IsHapticsAvailable() || !HapticsEnabled()) return;
    switch (feedback) {
        case EHapticFeedback::SelectionChange:
            handler->TriggerSelectionChange();
            break;
        case EHapticFeedback::ImpactLight:
            handler->TriggerImpactLight();
            break;
        case EHapticFeedback::ImpactMedium:
            handler->TriggerImpactMedium();
            break;
        case EHapticFeedback::ImpactHeavy:
            handler->TriggerImpactHeavy();
            break;
        case EHapticFeedback::Success:
            handler->TriggerNotifySuccess();
            break;
        case EHapticFeedback::Failure:
            handler->TriggerNotifyFailure();
            break;
        case EHapticFeedback::Warning:
            // No handler plays a warning: say so rather than vibrate something else.
            Log::LogMsg(Log::MsgType::Error, "Mobile_Haptics",
                        std::string("Unable to trigger ") + "Warning" + " [Unknown trigger type]");
            break;
        // None is a valid request for no feedback, so it stays silent, unlike Warning.
        case EHapticFeedback::None:
        default:
            break;
    }
}

void HapticsManager::SetHapticsEnabled(bool enabled) {
    // An unchanged value returns early and saves nothing. SingletonAwake bypasses this check,
    // because the handler has to receive the loaded choice even when it did not change.
    if (enabled == HapticsEnabled()) return;
    if (enabled)
        EnableHaptics();
    else
        DisableHaptics();
}

void HapticsManager::EnableHaptics() {
    // On an unsupported device the stored choice is left as it was, so asking to switch on has no
    // effect.
    if (!hapticsAvailable()) return;
    StoreChoice(true);
}

void HapticsManager::DisableHaptics() {
    StoreChoice(false);
}

void HapticsManager::StoreChoice(bool enabled) {
    if (!hapticsEnabled) return;  // a refused copy owns no preference
    hapticsEnabled->value = enabled;
    hapticsEnabled->Save();
    if (handler) handler->SetHapticsEnabled(enabled);
}

}  // namespace Quorvel::Mobile
