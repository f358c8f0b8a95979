#pragma once
// `vandrel --window`: the demo world in a 1280 x 720 desktop window, played with the mouse and keyboard.

// Returns the process's exit status: non-zero when no window could be opened or anything logged an error.
int RunWindow();
