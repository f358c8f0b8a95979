#pragma once
// A switch driven by a UI button: every click flips it.
#include "Engine/Core/Ref.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

namespace Quorvel::UI::Toggle {

class ToggleButton : public IToggle {
public:
    Engine::Ref<Engine::Button> button;  // authored; the object's own button when empty

    // Binds the click; without a button the switch only changes by ForceState.
    void Start() override;

protected:
    ToggleButton() = default;

private:
    void Button_SwitchState() { OnSwitchState(!isOn); }

    BOOST_DESCRIBE_CLASS(ToggleButton, (IToggle), (button), (), ())
};

}  // namespace Quorvel::UI::Toggle
