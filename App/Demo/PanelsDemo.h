#pragma once
// The settings panel in the demo, opened and closed, each change printed with the time scale and whether the
// hero controller holds the joystick.

namespace Demo {

// Opens the settings, shows their menu, switches the haptics off and on again and closes them.
void DrivePanels(float frameTime);

}  // namespace Demo
