#pragma once
// Haptics through the device's haptic plugin.
#include "Z_External/QuorvelFramework/Mobile/Haptics/HapticsHandler.h"

namespace Quorvel::Mobile::Haptics {

class TapticFeedbackHandler : public HapticsHandler {
public:
    using HapticsHandler::HapticsHandler;

    void TriggerSelectionChange() override;
    void TriggerImpactLight() override;
    void TriggerImpactMedium() override;
    void TriggerImpactHeavy() override;
    void TriggerNotifySuccess() override;
    void TriggerNotifyFailure() override;
    // The plugin's own answer: a device without a vibration motor reports none.
    bool IsHapticsAvailable() const override;
    void SetHapticsEnabled(bool enabled) override;
};

}  // namespace Quorvel::Mobile::Haptics
