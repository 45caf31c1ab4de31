#pragma once

#include <wx/busyinfo.h>
#include <wx/event.h>
#include <wx/utils.h>

class wxString;
class wxWindow;

// While the point is read or written: a notice over parent naming the step, and the top-level
// windows disabled, every one of them or all but keptEnabled. The work that follows blocks the
// toolkit, so the notice is painted before the constructor returns; no input is handled meanwhile.
class BusyNotice
{
public:
    BusyNotice(const wxString& step, wxWindow* parent, wxWindow* keptEnabled = nullptr);
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    void OnPaint(wxPaintEvent& event);

    wxWindowDisabler disabler;
    bool drawn = false;
    wxBusyInfo notice;
};
