#pragma once

#include <string>

// The place on the screen of a top-level X window's frame: the window's own place less the
// frame extents that a window manager gives it (none on a display without one). The display is
// the environment's unless one is named. False when the display cannot be opened or the window
// is gone.
bool FramePlace(unsigned long window, int& x, int& y, const std::string& display = std::string());
