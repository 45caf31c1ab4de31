#pragma once

#include <functional>
#include <utility>

#include "app/run/progressscale.h"
#include "app/run/releaseprogress.h"

#include <wx/progdlg.h>

// The progress of a run shown in a progress dialog, with the Cancel question in a message box;
// stopped tells when the program is ending.
class WxReleaseProgress : public ReleaseProgress
{
public:
    // The style of a run's dialog: with Cancel, holding the other windows, showing the times;
    // it does not hide itself, as the run still works under it after the last sample.
    static constexpr int DialogStyle =
        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
        wxPD_REMAINING_TIME;

    // The dialog's range is the scale's; stopped tells when the program is ending.
    WxReleaseProgress(wxProgressDialog& dialog, const ProgressScale& scale,
                      std::function<bool()> stopped)
        : dialog(dialog), scale(scale), stopped(std::move(stopped))
    {
    }

    bool Update(std::int64_t samples, const wxString& message) override;
    bool WasCancelled() const override;
    bool WasStopped() const override { return stopped(); }
    void Resume() override;
    void YieldToProgress() override;
    ReleaseDecision AskCancelQuestion() override;

private:
    wxProgressDialog& dialog;
    ProgressScale scale;
    std::function<bool()> stopped;
};
