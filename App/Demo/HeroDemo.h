#pragma once
// The hero's part of the demo: the real player character on the joystick, fed by a recorded input script,
// walks to a tree and harvests it through his animation's hits, then fights a training opponent until it
// dies, with each moment printed.
namespace Demo {

void RunHeroDemo(float frameTime);

}  // namespace Demo
