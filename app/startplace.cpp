#include "app/startplace.h"

#include <wx/toplevel.h>

StartPlace::StartPlace(wxTopLevelWindow& window) : window(window), place(window.GetPosition())
{
    window.Bind(wxEVT_PAINT, &StartPlace::OnFirstPaint, this);
}

void StartPlace::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    window.Unbind(wxEVT_PAINT, &StartPlace::OnFirstPaint, this);
    if (window.GetPosition() != place)
        window.Move(place);
}
