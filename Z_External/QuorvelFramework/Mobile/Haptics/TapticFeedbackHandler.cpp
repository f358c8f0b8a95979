/*
 * Each override hands its request straight to the haptic plugin and does not call the base, so
 * nothing is logged on this path. No trigger checks support or the player's choice;
 * HapticsManager::Trigger does that before it calls in.
 */
#include "Z_External/QuorvelFramework/Mobile/Haptics/TapticFeedbackHandler.h"

#include "Engine/Services/HapticPlugin.h"

namespace Quorvel::Mobile::Haptics {

void TapticFeedbackHandler::TriggerSelectionChange() {
    Engine::HapticPlugin::Selection();
}
void TapticFeedbackHandler::TriggerImpactLight() {
    Engine::HapticPlugin::ImpactLight();
}
void TapticFeedbackHandler::TriggerImpactMedium() {
    Engine::HapticPlugin::ImpactMedium();
}
void TapticFeedbackHandler::TriggerImpactHeavy() {
    Engine::HapticPlugin::ImpactHeavy();
}
void TapticFeedbackHandler::TriggerNotifySuccess() {
    Engine::HapticPlugin::NotificationSuccess();
}
void TapticFeedbackHandler::TriggerNotifyFailure() {
    Engine::HapticPlugin::NotificationFailure();
}
bool TapticFeedbackHandler::IsHapticsAvailable() const {
    return Engine::HapticPlugin::isSupported();
}
// The switch lives in the plugin, not in this handler, which keeps no copy of it.
void TapticFeedbackHandler::SetHapticsEnabled(bool enabled) {
    Engine::HapticPlugin::SetHapticsOn(enabled);
}

}  // namespace Quorvel::Mobile::Haptics
