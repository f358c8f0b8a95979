#pragma once
// Vibrates when the toggle on the same object switches, in either direction.
#include <boost/describe/enum.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Quorvel::Haptics::Components {

class HapticsToggle : public Engine::Behaviour {
public:
    enum class EEnableTrigger { eOn = 0, eOff = 1, eAlways = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(EEnableTrigger, eOn, eOff, eAlways)

    Mobile::HapticsManager::EHapticFeedback feedbackType =
        Mobile::HapticsManager::EHapticFeedback::ImpactLight;  // authored
    // Authored but not consulted yet: every switch vibrates.
    EEnableTrigger triggerOn = EEnableTrigger::eAlways;

    void Start() override;
    void OnDestroy() override;

private:
    void Event_OnSwitch(bool isOn);

    Engine::Ref<UI::Toggle::IToggle> toggle;

    BOOST_DESCRIBE_CLASS(HapticsToggle, (Engine::Behaviour), (feedbackType, triggerOn), (), ())
};

}  // namespace Quorvel::Haptics::Components
