#pragma once
// The feedback the player reads in the world: the gauges over the hero and his opponents, the gains listed
// over the hero as he harvests, the floating damage texts and the wallet display. One line per change as it
// happens, from any part of the play that causes it.
namespace Demo {

// The resource pictures the displays show. The data files have no picture format yet, so the demo makes one
// plain picture per kind before the level loads.
void ProvideResourceIcons();
// Switches the interface's wallet display on and watches every feedback piece the level holds or spawns.
void WatchWorldFeedback();

}  // namespace Demo
