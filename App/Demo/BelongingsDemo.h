#pragma once
// The hero's belongings in the demo: the level's key chest, resource chest and minion cage opened by the
// hero, each moment printed, then the level inventory and the hero's stats.
namespace Demo {

// Walks the scene's hero (a stand-in when the scene has none) into each chest's trigger, presses the open
// button and runs frames until the chest is open and its content given.
void DriveBelongings(float frameTime);

}  // namespace Demo
