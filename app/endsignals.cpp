/*
 * Routes the ending signals through the toolkit's handler to every main frame, and can hand the
 * signals back to their default handling.
 */
#include "app/endsignals.h"

#include <csignal>
#include <vector>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "app/frame/mainframe.h"

namespace
{

// The signals that each function here installs or restores.
constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Called from the event loop, not from the signal, so windows may be touched.
void EndOnSignal(int)
{
    std::vector<MainFrame*> frames;
    // Frames already being deleted are skipped; each remaining MainFrame only records a pending
    // end, which it carries out later.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<MainFrame*>(window); frame && !frame->IsBeingDeleted())
            frames.push_back(frame);
    for (MainFrame* frame : frames)
        frame->EndWithoutQuestions();
}

} // namespace

bool HandleEndSignals()
{
    bool installed = true;
    for (int signal : EndSignals)
        installed = wxTheApp->SetSignalHandler(signal, EndOnSignal) && installed;
    return installed;
}

void RestoreEndSignals()
{
    for (int signal : EndSignals)
        wxTheApp->SetSignalHandler(signal, SIG_DFL);
}
