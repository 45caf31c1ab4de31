#pragma once

#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTextCtrl;

// The display lines of a calculation block that would make a message box taller than the
// screen: a box as high as the screen's work area, captioned "Information", with the
// information icon, the lines in a text that scrolls, and OK.
class DisplayLinesBox : public wxDialog
{
public:
    // area: the part of the screen that the box fills the height of.
    DisplayLinesBox(const wxString& lines, const wxRect& area);

    wxTextCtrl* GetText() const { return text; }

private:
    wxTextCtrl* text;
};

// Shows the display lines with the caption "Information", the information icon and OK, without a
// parent window: in a message box when they fit the screen on which near is shown, else in a
// DisplayLinesBox.
void ShowDisplayLines(const wxString& lines, const wxWindow* near);
