/*
 * Starts the toolkit without the program's own main, registers the compiled-in resources, and
 * offers helpers to show a window, pump its events and build a plain frame. StartWindows must run
 * first: it installs BenchApp, whose OnInit registers the XRC handlers and the resource before any
 * window is made. ShowAndWait and YieldOnce then drive the event loop through wxTheApp.
 */
#include "bench/windowbench.h"

#include <chrono>
#include <clocale>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "resources/resource.h"

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        // Handlers are registered before the compiled-in resource so that XRC can create the
        // objects it describes.
        wxXmlResource::Get()->InitAllHandlers();
        InitXmlResource();
        return true;
    }
};

} // namespace

bool StartWindows()
{
    // Static so that the argument array outlives this call; the toolkit takes the count by
    // reference and may keep the array.
    static char name[] = "bench";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    // The previous log target is deleted and messages go to standard error.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(count, arguments) || !wxTheApp->CallOnInit())
        return false;
    // Set after start-up, which can take the locale from the environment, so that numbers are
    // printed and parsed with a dot.
    std::setlocale(LC_NUMERIC, "C");
    return true;
}

bool ShowAndWait(wxTopLevelWindow& window)
{
    window.Show();
    // Polls every 0.5 ms, handling events between checks, for at most 5 s; false when the window
    // never reaches the screen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!window.IsShownOnScreen())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        YieldOnce();
        wxMicroSleep(500);
    }
    // One more pass handles the events queued while the window appeared.
    YieldOnce();
    return true;
}

void YieldOnce()
{
    // true returns at once instead of failing when called while a yield is already running.
    wxTheApp->Yield(true);
}

wxFrame* NewBareFrame(wxListCtrl*& seriesList, wxListCtrl*& measuresList)
{
    // 1100 x 650, the size the header calls the main frame's.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(1100, 650));
    auto* notebook = new wxNotebook(frame, wxID_ANY);
    auto* page = new wxPanel(notebook);
    seriesList = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    measuresList = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxLC_REPORT | wxLC_SINGLE_SEL);
    for (int column = 0; column < 8; ++column)
        seriesList->InsertColumn(column, wxString::Format("Column %d", column), wxLIST_FORMAT_LEFT,
                                 120);
    for (int column = 0; column < 4; ++column)
        measuresList->InsertColumn(column, wxString::Format("Column %d", column),
                                   wxLIST_FORMAT_LEFT, 150);
    // As a tab: series list, status panel and measures list share the height 4 : 2 : 4.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(seriesList, 4, wxEXPAND);
    // The stretch spacer takes the status panel's share of the height with no panel in it.
    sizer->AddStretchSpacer(2);
    sizer->Add(measuresList, 4, wxEXPAND);
    page->SetSizer(sizer);
    // true selects the page, as a shown tab would be.
    notebook->AddPage(page, "1", true);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(notebook, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    frame->Centre(wxBOTH);
    frame->Layout();
    return frame;
}
