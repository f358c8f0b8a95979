/*
 * Each trigger passes its own fixed text to one shared log helper and touches no device, which
 * makes this class a silent fallback that derived handlers override call by call.
 */
#include "Z_External/QuorvelFramework/Mobile/Haptics/HapticsHandler.h"

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Mobile::Haptics {

namespace {
void Report(const char* what) {
    Log::LogMsg(Log::MsgType::Msg, "Haptics_Base", what);
}
}  // namespace

// The object is ignored here; the parameter gives derived handlers a constructor they can inherit.
HapticsHandler::HapticsHandler(Engine::GameObject&) {}

void HapticsHandler::TriggerSelectionChange() {
    Report("TriggerSelectionChange");
}
void HapticsHandler::TriggerImpactLight() {
    Report("TriggerImpactLight");
}
void HapticsHandler::TriggerImpactMedium() {
    Report("TriggerImpactMedium");
}
void HapticsHandler::TriggerImpactHeavy() {
    Report("TriggerImpactHeavy");
}
void HapticsHandler::TriggerNotifySuccess() {
    Report("TriggerNotifSuccess");
}
void HapticsHandler::TriggerNotifyFailure() {
    Report("TriggerNotifFailure");
}

}  // namespace Quorvel::Mobile::Haptics
