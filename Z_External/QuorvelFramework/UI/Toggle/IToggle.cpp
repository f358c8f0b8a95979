/*
 * Stores the state before calling the look and raising the events, so a hook or listener that
 * reads IsOn sees the new value; player switches go through ButtonSwitched, forced ones through
 * SetState.
 */
#include "Z_External/QuorvelFramework/UI/Toggle/IToggle.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::Toggle::IToggle, Engine::Behaviour, "Quorvel.UI.Toggle.IToggle")

namespace Quorvel::UI::Toggle {

void IToggle::ForceState(bool state, bool callEvents) {
    if (!isActiveAndEnabled()) return;
    isOn = state;
    SetState(isOn);
    if (callEvents) CallEvents();
}

void IToggle::OnSwitchState(bool state) {
    isOn = state;
    ButtonSwitched(state);
    CallEvents();
}

void IToggle::CallEvents() {
    OnSwitch.Raise(isOn);
    if (isOn)
        OnSwitchEnabled.Raise();
    else
        OnSwitchDisabled.Raise();
}

}  // namespace Quorvel::UI::Toggle
