#include "app/dialogs/wxworkbookprompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{

// The wait cursor that the office's calls show is none of a question's: it goes while one is
// asked and comes back after.
class WaitCursorPaused
{
public:
    WaitCursorPaused()
    {
        for (; wxIsBusy(); ++levels)
            wxEndBusyCursor();
    }
    ~WaitCursorPaused()
    {
        for (; levels > 0; --levels)
            wxBeginBusyCursor();
    }

    WaitCursorPaused(const WaitCursorPaused&) = delete;
    WaitCursorPaused& operator=(const WaitCursorPaused&) = delete;

private:
    int levels = 0;
};

} // namespace

void WxWorkbookPrompts::ShowError(const wxString& text)
{
    const WaitCursorPaused paused;
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR);
}

wxString WxWorkbookPrompts::AskSaveAsFileName(const wxString& folder, const wxString& proposedName)
{
    const WaitCursorPaused paused;
    wxFileDialog dialog(parent, _("Save a copy of the workbook"), folder, proposedName, "*.xls",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The office's window has the operator's eyes and the focus: behind it the question would
    // keep the program waiting unseen. So it stays above every other window and takes the focus
    // once shown.
    dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxSTAY_ON_TOP);
    dialog.Bind(wxEVT_SHOW,
                [&dialog](wxShowEvent& event)
                {
                    if (event.IsShown())
                        dialog.Raise();
                    event.Skip();
                });
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}
