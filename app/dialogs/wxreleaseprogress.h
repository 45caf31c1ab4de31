#pragma once

#include "app/run/progressscale.h"
#include "app/run/releaseprogress.h"

class wxProgressDialog;

// The progress of a run shown in a progress dialog, with the Cancel question in a message box.
class WxReleaseProgress : public ReleaseProgress
{
public:
    // The dialog's range is the scale's.
    WxReleaseProgress(wxProgressDialog& dialog, const ProgressScale& scale)
        : dialog(dialog), scale(scale)
    {
    }

    bool Update(std::int64_t samples, const wxString& message) override;
    bool WasCancelled() const override;
    void Resume() override;
    void YieldToProgress() override;
    ReleaseDecision AskCancelQuestion() override;

private:
    wxProgressDialog& dialog;
    ProgressScale scale;
};
