#pragma once

#include <wx/eventfilter.h>

class WorkGuard;
class wxFrame;

// Drops the operator's clicks and keys aimed at the windows of a frame while the frame's work
// guard holds. Input that arrives while the work keeps the toolkit waiting is handled only when
// the work yields or ends; by then it would act on whatever is selected, or start a command, as
// if it had come after the work. The frame's menus still open: their commands reach the frame,
// which refuses them itself while it is busy. The windows of the frame's dialogs, the progress
// dialog of a run among them, are not the frame's and take their input.
class BusyInputFilter : public wxEventFilter
{
public:
    BusyInputFilter(wxFrame& frame, const WorkGuard& work);
    ~BusyInputFilter() override;
    BusyInputFilter(const BusyInputFilter&) = delete;
    BusyInputFilter& operator=(const BusyInputFilter&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxFrame& frame;
    const WorkGuard& work;
};
