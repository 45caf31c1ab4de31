#pragma once

#include <wx/string.h>

// The windows of the calculation workbook, which belong to its caller: the frame answers them with
// its dialogs, a test with recorded answers.
class WorkbookPrompts
{
public:
    virtual ~WorkbookPrompts() = default;

    // An error message with the caption "Error", the error icon and an OK button, no parent.
    virtual void ShowError(const wxString& text) = 0;
    // Asks for a file to store a copy of the workbook in, proposing proposedName (a name without
    // folder or extension) in folder, the workbook's own; the chosen path, or the empty text when
    // the operator cancels.
    virtual wxString AskSaveAsFileName(const wxString& folder, const wxString& proposedName) = 0;
};
