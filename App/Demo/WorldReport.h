#pragma once
// What the level boot built, and the level's events and director signals as they are raised.
class Director;

namespace Demo {

void PrintLevelEventsAsRaised();
void PrintDirectorSignals(Director& director);
void PrintWorld();

}  // namespace Demo
