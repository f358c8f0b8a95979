/*
 * Links the switch and the check box both ways: value changes arrive through the handler bound in
 * Start, while a forced state is pushed into the check box by SetState, if there is one.
 */
#include "Z_External/QuorvelFramework/UI/Toggle/ToggleCheckbox.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::Toggle::ToggleCheckbox, Quorvel::UI::Toggle::IToggle,
                     "Quorvel.UI.Toggle.ToggleCheckbox")

namespace Quorvel::UI::Toggle {

void ToggleCheckbox::Start() {
    if (!toggle) toggle = gameObject().GetComponent<Engine::Toggle>();
    if (toggle) toggle->onValueChanged.Add(this, &ToggleCheckbox::Toggle_OnChangeState);
}

void ToggleCheckbox::SetState(bool state) {
    if (toggle) toggle->SetIsOn(state);
}

}  // namespace Quorvel::UI::Toggle
