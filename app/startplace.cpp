/*
 * Remembers a top-level window's position when constructed and, at its first paint only, moves the
 * window back there if its outer place differs.
 */
#include "app/startplace.h"

#include <wx/toplevel.h>

#include "app/frame/outerplace.h"

StartPlace::StartPlace(wxTopLevelWindow& window) : window(window), place(window.GetPosition())
{
    window.Bind(wxEVT_PAINT, &StartPlace::OnFirstPaint, this);
}

void StartPlace::OnFirstPaint(wxPaintEvent& event)
{
    // Skip lets the paint still reach the window's own handlers.
    event.Skip();
    // Unbinding first makes the check run once.
    window.Unbind(wxEVT_PAINT, &StartPlace::OnFirstPaint, this);
    if (OuterPlace(window) != place)
        window.Move(place);
}
