#include "app/dialogs/wxreleaseprogress.h"

#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

bool WxReleaseProgress::Update(std::int64_t samples, const wxString& message)
{
    return dialog.Update(scale.Value(samples), message);
}

bool WxReleaseProgress::WasCancelled() const
{
    return dialog.WasCancelled();
}

void WxReleaseProgress::Resume()
{
    dialog.Resume();
    // The question took the focus; without it back, Escape no longer reaches Cancel.
    dialog.Raise();
    if (wxWindow* cancel = dialog.FindWindow(wxID_CANCEL))
        cancel->SetFocus();
}

void WxReleaseProgress::YieldToProgress()
{
    wxSafeYield(&dialog, true);
}

ReleaseDecision WxReleaseProgress::AskCancelQuestion()
{
    switch (wxMessageBox(_("Are you want save received result"), _("Confirmation"),
                         wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_INFORMATION, &dialog))
    {
    case wxYES:
        return ReleaseDecision::Keep;
    case wxCANCEL:
        return ReleaseDecision::Resume;
    default:
        return ReleaseDecision::Discard;
    }
}
