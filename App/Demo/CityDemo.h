#pragma once
// The city part of the demo: what the city holds, and constructions driven headlessly with each moment
// printed.
class PlayerCity;

namespace Demo {

void PrintCity(const PlayerCity& city);
// Starts a site on the first buildable cell, pays it from the scene's "Wallet" and runs frames until it is
// built.
void DriveConstruction(PlayerCity& city, float frameTime);

}  // namespace Demo
