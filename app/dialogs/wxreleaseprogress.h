#pragma once

#include "app/run/releaseprogress.h"

class wxProgressDialog;

// The progress of a run shown in a progress dialog, with the Cancel question in a message box.
class WxReleaseProgress : public ReleaseProgress
{
public:
    explicit WxReleaseProgress(wxProgressDialog& dialog) : dialog(dialog) {}

    bool Update(int value, const wxString& message) override;
    bool WasCancelled() const override;
    void Resume() override;
    void YieldToProgress() override;
    ReleaseDecision AskCancelQuestion() override;

private:
    wxProgressDialog& dialog;
};
