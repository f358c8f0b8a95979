#pragma once
// The gameplay camera and the off-screen indicators through a short play: the hero walks, fights two
// wolves, dies and respawns; the camera's position and the indicators shown are printed at each moment.

namespace Demo {

void RunCameraDemo(float frameTime);

}  // namespace Demo
