#pragma once
// The region part of the demo: the hero's region changes and the ambient light they bring.
class RegionTracker;

namespace Demo {

void PrintAmbient(const char* label);
void PrintRegionEvents(RegionTracker& tracker);

}  // namespace Demo
