#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

// The height at the top of a frame, its title bar on the common desktops with room to spare, that
// must lie in the work area for the frame to be reached.
constexpr int ReachableTitleBarHeight = 48;

// The main frame's place and size at start. The stored values (the settings' NotSet values where
// none is stored) are taken as they are as long as the frame can be reached: a size larger than
// the display's work area shrinks to it, and a place is brought back only for a frame that would
// be lost, one without its whole title bar (the top ReachableTitleBarHeight pixels) and at least
// a quarter of its width in the work area; such a frame is moved wholly into the work area. A
// stored size that is not positive gives the frame's own size; without a stored place the frame's
// own is taken, moved wholly into the work area.
wxRect StartFrameBounds(const wxRect& ownBounds, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const wxRect& workArea);
