#pragma once
// One frame of the demo at a fixed frame time.

namespace Demo {

// Steps the world one frame, then waits until the background tasks it started (asynchronous saves) are done,
// so that each finishes within its frame and the run prints the same lines every time.
void Tick(float frameTime);

}  // namespace Demo
