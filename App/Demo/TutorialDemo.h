#pragma once
// The tutorial part of the demo: each step of the level's tutorial as it starts and finishes, and its end.
namespace Demo {

// Call before the world scene loads: from the level boot on, prints every tutorial step change, and the
// hero walking into the introduction's start trigger.
void WatchTutorial();
// Where the tutorial stands: the current step, or that it is over.
void PrintTutorial();

}  // namespace Demo
