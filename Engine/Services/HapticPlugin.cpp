/*
 * Records haptic requests and keeps a separate list of those that would really vibrate. The public
 * request methods all go through Perform, which logs first and then checks device support and the
 * global switch. Both conditions live in the shared state and are read at the time of the request,
 * so changing them affects later requests only.
 */
#include "Engine/Services/HapticPlugin.h"

#include "Engine/Core/Text.h"
#include "Engine/Services/ServicesSystem.h"

namespace Engine {
namespace {

struct HapticState {
    ServiceCallLog log{"HapticPlugin"};
    std::vector<HapticKind> vibrations;
    bool on = true;
    bool supported = true;
};

HapticState& State() {
    ServicesSystem::EnsureRegistered();
    static HapticState state;
    return state;
}

const char* KindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::ImpactLight:
            return "ImpactLight";
        case HapticKind::ImpactMedium:
            return "ImpactMedium";
        case HapticKind::ImpactHeavy:
            return "ImpactHeavy";
        case HapticKind::NotificationSuccess:
            return "NotificationSuccess";
        case HapticKind::NotificationWarning:
            return "NotificationWarning";
        case HapticKind::NotificationFailure:
            return "NotificationFailure";
    }
    return "Unknown";
}

}  // namespace

void HapticPlugin::Perform(HapticKind kind) {
    HapticState& s = State();
    // Missing support is tested first, so when the switch is off as well the note names only the
    // device.
    const char* note = !s.supported ? " - not played, the device has no haptics"
                       : !s.on      ? " - not played, haptics are switched off"
                                    : "";
    s.log.Record(KindName(kind), {}, note);
    // Suppressed requests stop here: they are in the log but not in vibrations, so the two lists
    // can differ in length.
    if (!s.supported || !s.on) return;
    // Trimming comes before the append: at 8192 entries the oldest 4096 go, and the new one makes
    // 4097.
    KeepLatest(s.vibrations, ServiceCallLog::kKeptCalls);
    s.vibrations.push_back(kind);
}

void HapticPlugin::Selection() {
    Perform(HapticKind::Selection);
}
void HapticPlugin::ImpactLight() {
    Perform(HapticKind::ImpactLight);
}
void HapticPlugin::ImpactMedium() {
    Perform(HapticKind::ImpactMedium);
}
void HapticPlugin::ImpactHeavy() {
    Perform(HapticKind::ImpactHeavy);
}
void HapticPlugin::NotificationSuccess() {
    Perform(HapticKind::NotificationSuccess);
}
void HapticPlugin::NotificationWarning() {
    Perform(HapticKind::NotificationWarning);
}
void HapticPlugin::NotificationFailure() {
    Perform(HapticKind::NotificationFailure);
}

bool HapticPlugin::hapticsOn() {
    return State().on;
}
// The change is logged even when the value stays the same, whereas SetIsSupported leaves no log
// entry.
void HapticPlugin::SetHapticsOn(bool value) {
    HapticState& s = State();
    s.on = value;
    s.log.Record("SetHapticsOn", {Text::Bool(value)});
}

bool HapticPlugin::isSupported() {
    return State().supported;
}
void HapticPlugin::SetIsSupported(bool value) {
    State().supported = value;
}

const ServiceCallLog& HapticPlugin::log() {
    return State().log;
}
// Refers to the live list, so later requests and a reset show through a kept reference.
const std::vector<HapticKind>& HapticPlugin::vibrations() {
    return State().vibrations;
}

// Repeats the defaults of HapticState, so the two must be changed together.
void HapticPlugin::ResetState() {
    HapticState& s = State();
    s.log.Clear();
    s.vibrations.clear();
    s.on = true;
    s.supported = true;
}

}  // namespace Engine
