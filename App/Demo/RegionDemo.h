#pragma once
// The region part of the demo: a walker moved along a fixed path, its region changes and the ambient light.
class RegionTracker;

namespace Engine {
struct Vector3;
}

namespace Demo {

// Where the walker stands at a share of the run (0 at the start, 1 at the end).
Engine::Vector3 WalkPosition(float progress);
void PrintAmbient(const char* label);
void PrintRegionEvents(RegionTracker& tracker);

}  // namespace Demo
