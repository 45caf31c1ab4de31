#pragma once

#include <wx/string.h>

class wxWindow;

// Asks a Yes/No question with the information icon and tells whether the answer was Yes. Every
// other end (No, Escape, the close box, which answer Cancel on some desktops) leaves everything
// as it was.
bool AnsweredYes(const wxString& message, const wxString& caption, bool noIsDefault,
                 wxWindow* parent = nullptr);
