#pragma once
// The recorded play of the demo level: the hero on the joystick, fed by the input script "Demo/LevelPlay",
// walks the level while every moment a developer wants to see is printed as it happens.
#include <string>

namespace Demo {

// Plays the whole input script at a fixed frame time; false when the hero or the script is missing.
bool PlayLevel(float frameTime);
// What the hero got done in the play so far: units booked and paid, buildings, kills, chests opened.
std::string PlayedSummary();

}  // namespace Demo
