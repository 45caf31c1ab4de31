#pragma once

#include <wx/gdicmn.h>

class wxPaintEvent;
class wxTopLevelWindow;

// Holds a top-level window at the place that it was given before it was shown. A window manager
// places a new window itself when it maps it and may disregard the place asked for (the toolkit
// on GTK can only ask before the window is on the screen). At the window's first paint it is
// mapped and placed, and it is moved back to its place if its frame stands elsewhere (the place
// is that of the frame, as the close stores it).
class StartPlace
{
public:
    // Takes the window's place as it is now: make it before the window is shown.
    explicit StartPlace(wxTopLevelWindow& window);

private:
    void OnFirstPaint(wxPaintEvent& event);

    wxTopLevelWindow& window;
    wxPoint place;
};
