#include "app/frame/busyinputfilter.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/frame/workguard.h"

namespace
{

// A click, a wheel turn or a key: what an operator does, as opposed to what the windows report
// about themselves (moves of the pointer, sizes, paints).
bool IsOperatorInput(const wxEvent& event)
{
    if (dynamic_cast<const wxKeyEvent*>(&event))
        return true;
    const auto* mouse = dynamic_cast<const wxMouseEvent*>(&event);
    return mouse && (mouse->IsButton() || mouse->GetEventType() == wxEVT_MOUSEWHEEL);
}

} // namespace

BusyInputFilter::BusyInputFilter(wxFrame& frame, const WorkGuard& work) : frame(frame), work(work)
{
    wxEvtHandler::AddFilter(this);
}

BusyInputFilter::~BusyInputFilter()
{
    wxEvtHandler::RemoveFilter(this);
}

int BusyInputFilter::FilterEvent(wxEvent& event)
{
    if (!work.IsBusy() || !IsOperatorInput(event))
        return Event_Skip;
    auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!target || wxGetTopLevelParent(target) != &frame || target == frame.GetMenuBar())
        return Event_Skip;
    // Taken as handled: the toolkit's own handling of the click or key is not run either.
    return Event_Processed;
}
