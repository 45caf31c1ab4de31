#include "app/frame/busynotice.h"

#include <chrono>

#include <wx/evtloop.h>
#include <wx/toplevel.h>

namespace
{

constexpr std::chrono::milliseconds DrawBound(500);

} // namespace

BusyNotice::BusyNotice(const wxString& step, wxWindow* parent, wxWindow* keptEnabled,
                       NoticePlace place)
    : disabler(keptEnabled), notice(step, parent)
{
    // The notice is the top-level window that it has just created. Shown, it is not yet mapped
    // nor drawn: the display events that do it are handled now, and input stays queued. A window
    // manager maps it in its own time, so they are handled until the notice's content has been
    // drawn, for a moment at most.
    wxWindow* window = wxTopLevelWindows.GetLast()->GetData();
    wxWindow* content = window->GetChildren().empty() ? window : window->GetChildren().front();
    if (place == NoticePlace::AtTop && parent != nullptr)
    {
        const wxPoint client = parent->ClientToScreen(wxPoint(0, 0));
        window->Move(client.x +
                         (parent->GetClientSize().GetWidth() - window->GetSize().GetWidth()) / 2,
                     client.y);
    }
    content->Bind(wxEVT_PAINT, &BusyNotice::OnPaint, this);
    wxEventLoopGuarantor loop;
    const auto end = std::chrono::steady_clock::now() + DrawBound;
    for (;;)
    {
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        window->Update();
        if (drawn || std::chrono::steady_clock::now() >= end)
            break;
        wxMilliSleep(5);
    }
    content->Unbind(wxEVT_PAINT, &BusyNotice::OnPaint, this);
}

void BusyNotice::OnPaint(wxPaintEvent& event)
{
    drawn = true;
    event.Skip();
}
