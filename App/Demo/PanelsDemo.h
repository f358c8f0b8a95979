#pragma once
// The screen panels in the demo: the character sheet and the settings panel opened and closed, each change
// printed with the time scale and whether the hero controller holds the joystick.

namespace Demo {

// Opens and closes the character sheet, then the settings.
void DrivePanels(float frameTime);

}  // namespace Demo
