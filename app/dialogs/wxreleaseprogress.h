#pragma once

#include <functional>
#include <utility>

#include "app/run/releaseprogress.h"

class wxProgressDialog;

// The progress of a run shown in a progress dialog, with the Cancel question in a message box;
// stopped tells when the program is ending.
class WxReleaseProgress : public ReleaseProgress
{
public:
    WxReleaseProgress(wxProgressDialog& dialog, std::function<bool()> stopped)
        : dialog(dialog), stopped(std::move(stopped))
    {
    }

    bool Update(int value, const wxString& message) override;
    bool WasCancelled() const override;
    bool WasStopped() const override { return stopped(); }
    void Resume() override;
    void YieldToProgress() override;
    ReleaseDecision AskCancelQuestion() override;

private:
    wxProgressDialog& dialog;
    std::function<bool()> stopped;
};
