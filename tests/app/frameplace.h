#pragma once

// The place on the screen of a top-level X window's frame: the window's own place less the
// frame extents that a window manager gives it (none on a display without one). False when the
// display cannot be opened or the window is gone.
bool FramePlace(unsigned long window, int& x, int& y);
