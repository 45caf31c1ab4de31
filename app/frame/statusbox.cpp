/*
 * Paints the status box itself: a background style that leaves all painting to the handler, a fill
 * of the whole client area in the kept colour, then a sunken border of two lines in the system's
 * 3D colours. SetBackgroundColour only stores the colour, and OnPaint reads it back at each paint.
 */
#include "app/frame/statusbox.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(StatusBox, wxPanel);

StatusBox::StatusBox()
{
    // wxBG_STYLE_PAINT tells the toolkit that the paint handler covers every pixel, so no erase
    // pass runs before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &StatusBox::OnPaint, this);
}

bool StatusBox::SetBackgroundColour(const wxColour& colour)
{
    // Going to wxWindowBase keeps the colour without the derived window classes' overrides, which
    // would apply the toolkit's background style.
    return wxWindowBase::SetBackgroundColour(colour);
}

void StatusBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const int width = GetClientSize().x;
    const int height = GetClientSize().y;
    // A transparent pen keeps DrawRectangle from outlining, so each rectangle covers exactly w by
    // h pixels.
    dc.SetPen(*wxTRANSPARENT_PEN);
    const auto fill = [&dc](const wxColour& colour, int x, int y, int w, int h)
    {
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(x, y, w, h);
    };
    fill(GetBackgroundColour(), 0, 0, width, height);

    // Sunken: shadows along the top and left, light along the bottom and right, the outer line
    // of each pair the softer.
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour darkShadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    // At width 10 the outer shadow covers x 0..8 of row 0 and the dark line x 1..7 of row 1; the
    // highlight lines run the full length and are drawn later, so they take the far corners.
    fill(shadow, 0, 0, width - 1, 1);
    fill(shadow, 0, 0, 1, height - 1);
    fill(darkShadow, 1, 1, width - 3, 1);
    fill(darkShadow, 1, 1, 1, height - 3);
    fill(highlight, 0, height - 1, width, 1);
    fill(highlight, width - 1, 0, 1, height);
    fill(light, 1, height - 2, width - 2, 1);
    fill(light, width - 2, 1, 1, height - 2);
}
