/*
 * Shows a Yes/No message box; any result but wxYES counts as No.
 */
#include "app/dialogs/question.h"

#include <wx/msgdlg.h>

bool AnsweredYes(const wxString& message, const wxString& caption, bool noIsDefault,
                 wxWindow* parent)
{
    const long style = wxYES_NO | (noIsDefault ? wxNO_DEFAULT : wxYES_DEFAULT) | wxICON_INFORMATION;
    return wxMessageBox(message, caption, style, parent) == wxYES;
}
