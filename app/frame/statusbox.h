#pragma once

#include <wx/panel.h>

class wxPaintEvent;

// The coloured box of one status indicator: its background colour within a sunken border of two
// lines, drawn by the box itself, as the toolkit draws no border around a static text and its own
// around a panel in the look of an entry field. The resource names it as the class of the
// ID_BMP_BIT_ boxes. It takes no focus.
class StatusBox : public wxPanel
{
public:
    StatusBox();

    // The colour is kept for the box's own paint, without the toolkit's style for a background
    // that it paints itself: on GTK each such style is a style sheet parsed for the window.
    bool SetBackgroundColour(const wxColour& colour) override;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_DYNAMIC_CLASS(StatusBox);
};
