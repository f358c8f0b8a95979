/*
 * Finds the button, preferring the authored one, and subscribes to its click, which passes the
 * opposite of isOn to OnSwitchState; Start of a derived class must call this one.
 */
#include "Z_External/QuorvelFramework/UI/Toggle/ToggleButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::UI::Toggle::ToggleButton, Quorvel::UI::Toggle::IToggle,
                     "Quorvel.UI.Toggle.ToggleButton")

namespace Quorvel::UI::Toggle {

void ToggleButton::Start() {
    if (!button) button = gameObject().GetComponent<Engine::Button>();
    if (button) button->onClick.Add(this, &ToggleButton::Button_SwitchState);
}

}  // namespace Quorvel::UI::Toggle
