#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

// The main frame's place and size at start. The stored values (the settings' NotSet values where
// none is stored) are brought into the work area of the display: a size larger than it shrinks
// to it, a place that would put the frame partly outside moves it in. A stored size that is not
// positive gives the frame's own size; an unstored place keeps the frame's own.
wxRect StartFrameBounds(const wxRect& ownBounds, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const wxRect& workArea);
