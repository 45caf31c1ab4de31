#include "app/frame/busynotice.h"

#include <chrono>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

constexpr std::chrono::milliseconds DrawBound(500);

// A borderless frame above the others, out of the taskbar, with the step in the middle.
wxFrame* MakeNotice(const wxString& step, wxWindow* parent, wxPanel*& content)
{
    auto* frame = new wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxBORDER_SIMPLE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR |
                                  wxSTAY_ON_TOP);
    content = new wxPanel(frame);
    auto* text = new wxStaticText(content, wxID_ANY, step, wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, wxSizerFlags().Centre().Border(wxALL, content->FromDIP(30)));
    content->SetSizer(sizer);
    sizer->SetSizeHints(frame);
    return frame;
}

} // namespace

BusyNotice::BusyNotice(const wxString& step, wxWindow* parent, wxWindow* keptEnabled,
                       NoticePlace place)
    : disabler(keptEnabled)
{
    wxPanel* content = nullptr;
    notice = MakeNotice(step, parent, content);
    // Placed before it is shown: a notice that first stood elsewhere, even for a moment on a
    // busy machine, would hide what stands there.
    if (place == NoticePlace::AtTop && parent != nullptr)
    {
        const wxPoint client = parent->ClientToScreen(wxPoint(0, 0));
        notice->Move(client.x +
                         (parent->GetClientSize().GetWidth() - notice->GetSize().GetWidth()) / 2,
                     client.y);
    }
    else if (parent != nullptr)
        notice->CentreOnParent();
    else
        notice->CentreOnScreen();
    content->Bind(wxEVT_PAINT, &BusyNotice::OnPaint, this);
    notice->Show();

    // Shown, the notice is not yet mapped nor drawn: the display events that do it are handled
    // now, and input stays queued. A window manager maps it in its own time, so they are handled
    // until the notice's content has been drawn, for a moment at most.
    wxEventLoopGuarantor loop;
    const auto end = std::chrono::steady_clock::now() + DrawBound;
    for (;;)
    {
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        notice->Update();
        if (drawn || std::chrono::steady_clock::now() >= end)
            break;
        wxMilliSleep(5);
    }
    content->Unbind(wxEVT_PAINT, &BusyNotice::OnPaint, this);
}

BusyNotice::~BusyNotice()
{
    // Hidden at once; the toolkit deletes the window once the work's events are handled.
    notice->Hide();
    notice->Destroy();
}

void BusyNotice::OnPaint(wxPaintEvent& event)
{
    drawn = true;
    event.Skip();
}
