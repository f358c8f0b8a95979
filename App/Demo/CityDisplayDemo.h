#pragma once
// The city display part of the demo: the markers, fences, signs and lock, crossroads and minions, the
// overlays and the fog, printed after boot and after each construction once its tier reveal is over.
class PlayerCity;

namespace Demo {

// Runs frames until a tier reveal that waits or plays is over, then prints what the display shows. The
// first call also fogs the cells outside the territory, which the game itself never does.
void ReportCityDisplay(PlayerCity& city, float frameTime);

}  // namespace Demo
