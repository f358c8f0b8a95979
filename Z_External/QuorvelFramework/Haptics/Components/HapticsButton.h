#pragma once
// Vibrates when the button on the same object is clicked.
#include "Engine/Core/Behaviour.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

namespace Quorvel::Haptics::Components {

class HapticsButton : public Engine::Behaviour {
public:
    Mobile::HapticsManager::EHapticFeedback feedbackType =
        Mobile::HapticsManager::EHapticFeedback::ImpactLight;  // authored

    void Start() override;

private:
    void OnClick();

    BOOST_DESCRIBE_CLASS(HapticsButton, (Engine::Behaviour), (feedbackType), (), ())
};

}  // namespace Quorvel::Haptics::Components
