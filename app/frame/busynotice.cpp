#include "app/frame/busynotice.h"

#include <wx/evtloop.h>
#include <wx/toplevel.h>

BusyNotice::BusyNotice(const wxString& step, wxWindow* parent, wxWindow* keptEnabled)
    : disabler(keptEnabled), notice(step, parent)
{
    // The notice is the top-level window that it has just created. Shown, it is not yet mapped
    // nor drawn: the display events that do it are handled now, and input stays queued.
    wxWindow* window = wxTopLevelWindows.GetLast()->GetData();
    wxEventLoopGuarantor loop;
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
    window->Update();
}
