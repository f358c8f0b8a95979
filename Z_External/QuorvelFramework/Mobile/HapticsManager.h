#pragma once
// The scene-wide haptics switch: knows whether the device can vibrate, keeps the player's choice in
// "HapticsEnabled" and forwards requested kinds to its platform handler.
#include <memory>

#include <boost/describe/enum.hpp>

#include "Z_External/QuorvelFramework/Data/PrefsData.h"
#include "Z_External/QuorvelFramework/Mobile/Haptics/HapticsHandler.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Mobile {

class HapticsManager : public SingletonBehaviour<HapticsManager> {
public:
    enum class EHapticFeedback {
        SelectionChange = 0,
        ImpactLight = 1,
        ImpactMedium = 2,
        ImpactHeavy = 3,
        Success = 4,
        Warning = 5,
        Failure = 6,
        None = 7
    };
    BOOST_DESCRIBE_NESTED_ENUM(EHapticFeedback, SelectionChange, ImpactLight, ImpactMedium, ImpactHeavy,
                               Success, Warning, Failure, None)

    static constexpr const char* kHapticsEnabledKey = "HapticsEnabled";

    bool hapticsAvailable() const { return handler && handler->IsHapticsAvailable(); }
    // The player's stored choice; false before the manager registered.
    bool HapticsEnabled() const { return hapticsEnabled && hapticsEnabled->value; }

    void Trigger(EHapticFeedback feedback);
    void SetHapticsEnabled(bool enabled);
    // Only takes effect on a device that can vibrate.
    void EnableHaptics();
    void DisableHaptics();

protected:
    void SingletonAwake() override;

private:
    void InitializeHandler();
    void StoreChoice(bool enabled);

    std::unique_ptr<Data::PrefsBool> hapticsEnabled;
    std::unique_ptr<Haptics::HapticsHandler> handler;

    BOOST_DESCRIBE_CLASS(HapticsManager, (SingletonBehaviour<HapticsManager>), (), (), ())
};

}  // namespace Quorvel::Mobile
