#pragma once
// What the city holds: territory, tiers and buildings.
class PlayerCity;

namespace Demo {

void PrintCity(const PlayerCity& city);

}  // namespace Demo
