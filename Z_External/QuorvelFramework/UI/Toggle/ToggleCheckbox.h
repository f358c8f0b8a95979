#pragma once
// A switch that follows the engine's check box: its value changes are the switches.
#include "Engine/Core/Ref.h"
#include "Engine/UI/Toggle.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Quorvel::UI::Toggle {

class ToggleCheckbox : public IToggle {
public:
    Engine::Ref<Engine::Toggle> toggle;  // authored; the object's own check box when empty

    void Start() override;

protected:
    // The check box's own change notice raises the events, so a forced state that changes it is told too.
    void SetState(bool state) override;

private:
    void Toggle_OnChangeState(bool state) { OnSwitchState(state); }

    BOOST_DESCRIBE_CLASS(ToggleCheckbox, (IToggle), (toggle), (), ())
};

}  // namespace Quorvel::UI::Toggle
