#pragma once
// The level's biome door, its teleport pads, the river plate and the forest entrance: the hero walks
// through them, opens the door with the key of the key chest, and every change of state is printed.
namespace Demo {

// Needs the scene's hero and the door's key in the level inventory (the key chest opened).
void RunDoorDemo(float frameTime);
// After the level was booted again from its save: the door, the pads and the plate as restored.
void ReportDoorsAfterReboot();

}  // namespace Demo
