#pragma once
// The screen panels in the demo: the building panel's card for a constructible cell and its build button,
// then the character sheet and the settings panel opened and closed, each change printed with the time
// scale and whether the hero controller holds the joystick.
class PlayerCity;

namespace Demo {

// Wakes the interface's building panel and character sheet (they sleep until a hero stands in the scene),
// selects the first buildable cell, presses build, then opens and closes the sheet and the settings.
void DrivePanels(PlayerCity& city, float frameTime);

}  // namespace Demo
