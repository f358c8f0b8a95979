#pragma once
// Base of two-state interface switches, so listeners subscribe without knowing how the switch is drawn.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"

namespace Quorvel::UI::Toggle {

class IToggle : public Engine::Behaviour {
public:
    using ToggleButtonEvent = Engine::Event<bool>;
    using SwitchButtonEvent = Engine::Event<>;

    ToggleButtonEvent OnSwitch;  // the new state
    SwitchButtonEvent OnSwitchEnabled;
    SwitchButtonEvent OnSwitchDisabled;

    bool isOn = false;  // authored

    bool IsOn() const { return isOn; }
    // Restores a state from code (saved settings pass callEvents false). Ignored while inactive or disabled.
    void ForceState(bool state, bool callEvents);

protected:
    IToggle() = default;

    // The look's reaction to a switch made by the player.
    virtual void ButtonSwitched(bool) {}
    // The control's reaction to a state forced by code.
    virtual void SetState(bool) {}
    // The switch path for controls: store, show, tell.
    void OnSwitchState(bool state);

private:
    void CallEvents();

    BOOST_DESCRIBE_CLASS(IToggle, (Engine::Behaviour), (isOn), (), ())
};

}  // namespace Quorvel::UI::Toggle
