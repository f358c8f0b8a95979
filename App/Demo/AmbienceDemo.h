#pragma once
// The ambience part of the demo: the meadow and city loops start with the level, and their weights follow
// the hero across the city's border.
namespace Demo {

// Silent loops for the ambience clips that hold no sound (the engine decodes no sound files); before the
// scene loads, so the audio manager takes them in.
void GiveAmbienceSilentLoops();
// Prints the ambience that the level started and, from now on, each time the city's weight reaches one
// end: the hero inside the city (city only) or far from it (meadow only).
void WatchAmbience();

}  // namespace Demo
