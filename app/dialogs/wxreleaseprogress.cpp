#include "app/dialogs/wxreleaseprogress.h"

#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "app/dialogs/drawnow.h"

namespace
{

wxGauge* GaugeOf(const wxWindow& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* gauge = dynamic_cast<wxGauge*>(child))
            return gauge;
    return nullptr;
}

} // namespace

bool WxReleaseProgress::Update(std::int64_t samples, const wxString& message)
{
    const int value = scale.Value(samples);
    if (value < scale.GetRange())
        return dialog.Update(value, message);
    // Given its maximum, the dialog ends itself (it hides, or waits to be closed), while the run
    // still rolls the point back under it: it is given the step before, and its bar is filled.
    // The full bar is drawn before the run goes on to its pause and the rollback, which block.
    const bool goOn = dialog.Update(value - 1, message);
    if (wxGauge* gauge = GaugeOf(dialog))
    {
        gauge->SetValue(gauge->GetRange());
        DrawNow(*gauge);
    }
    return goOn;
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
