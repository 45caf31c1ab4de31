#include "app/dialogs/wxworkbookprompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

void WxWorkbookPrompts::ShowError(const wxString& text)
{
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR);
}

wxString WxWorkbookPrompts::AskSaveAsFileName(const wxString& folder, const wxString& proposedName)
{
    return wxFileSelector(wxFileSelectorPromptStr, folder, proposedName, "xls", "*.xls",
                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent);
}
