#pragma once
// Stand-in for the device's haptic plugin: records and logs every request; a kind vibrates only while the
// device supports haptics and the plugin's global switch is on. Tests read both.
#include <vector>

#include "Engine/Services/ServiceCallLog.h"

namespace Engine {

enum class HapticKind {
    Selection = 0,
    ImpactLight,
    ImpactMedium,
    ImpactHeavy,
    NotificationSuccess,
    NotificationWarning,
    NotificationFailure,
};

class HapticPlugin {
public:
    static void Selection();
    static void ImpactLight();
    static void ImpactMedium();
    static void ImpactHeavy();
    static void NotificationSuccess();
    static void NotificationWarning();
    static void NotificationFailure();

    // The global on/off switch (on by default).
    static bool hapticsOn();
    static void SetHapticsOn(bool value);

    // Whether the device can vibrate (true by default; tests switch it off).
    static bool isSupported();
    static void SetIsSupported(bool value);

    // Every request, switch changes included, in order (the latest ones, past the log's bound).
    static const ServiceCallLog& log();
    // The kinds that actually vibrated, in order, under the same bound.
    static const std::vector<HapticKind>& vibrations();

private:
    friend class ServicesSystem;
    static void Perform(HapticKind kind);
    static void ResetState();
};

}  // namespace Engine
