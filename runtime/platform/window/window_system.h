#pragma once

#include <string>

// Whether the window system can be started: empty when it can, else why not (no display
// reachable, no video driver). Without one the program would run with no window at all.
// A termination signal that comes while it looks (a display can be slow to answer) meets
// the action the process had, its default one unless ignored: SDL is kept off the signals
// (startVideo).
std::string windowSystemFailure();

// Whether an SDL video driver is one whose windows nobody sees (the dummy and off-screen
// drivers). A null name is none of them.
bool videoDriverShowsNothing(const char* driver);
