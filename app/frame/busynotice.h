#pragma once

#include <wx/event.h>
#include <wx/utils.h>

class wxFrame;
class wxString;
class wxWindow;

// Where a notice stands over its parent.
enum class NoticePlace
{
    Centred,
    // At the top of the parent's client area, where it leaves free the middle of the screen, in
    // which another program's question to the operator stands.
    AtTop,
};

// While the point is read or written: a notice over parent naming the step, and the top-level
// windows disabled, every one of them or all but keptEnabled. The work that follows blocks the
// toolkit, so the notice is painted before the constructor returns; no input is handled meanwhile.
class BusyNotice
{
public:
    BusyNotice(const wxString& step, wxWindow* parent, wxWindow* keptEnabled = nullptr,
               NoticePlace place = NoticePlace::Centred);
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    void OnPaint(wxPaintEvent& event);

    wxWindowDisabler disabler;
    bool drawn = false;
    wxFrame* notice;
};
