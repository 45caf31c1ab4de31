#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The place on the screen of a top-level window with the frame that a window manager puts around
// it, as a place is asked for: the window's own place on a display without a manager. The
// toolkit's own position is kept from the events it is sent and can differ from it: after a modal
// box it has given the place of the window's contents. A window not yet on the screen gives the
// place it was given.
wxPoint OuterPlace(const wxTopLevelWindow& window);
