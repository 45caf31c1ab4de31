#include "app/app.h"

#include <clocale>

#include <wx/display.h>
#include <wx/msgout.h>
#include <wx/xrc/xmlres.h>

#include "app/endsignals.h"
#include "app/filesizesignal.h"
#include "app/frame/mainframe.h"
#include "app/framebounds.h"
#include "app/settings/appsettings.h"
#include "app/settings/settingsexchange.h"
#include "app/startplace.h"
#include "resources/resource.h"

App::App() : gwxApp("kalvit.ini", wxString(), wxString()) {}

App::~App() = default;

bool App::OnInit()
{
    IgnoreFileSizeSignal();
    // No catalog is loaded yet, so the name is the same in every language.
    instanceChecker = std::make_unique<wxSingleInstanceChecker>(_("Kalvit"), wxString());
    if (instanceChecker->IsAnotherRunning())
    {
        wxMessageOutputStderr().Printf("Kalvit is already running.\n");
        return false;
    }

    InitLanguage();
    AddCatalog("delvo_nexil");
    AddCatalog("Kalvit");
    SetVendorName("Delvo Software");
    SetAppName(_("Kalvit"));

    wxXmlResource::Get()->InitAllHandlers();
    InitXmlResource();

    // From here on numbers are written and read with a decimal point, whatever the language.
    std::setlocale(LC_NUMERIC, "C");

    auto* frame = new MainFrame();
    // A stored place or size from another screen, or written by hand, is brought into this one.
    const int display = wxDisplay::GetFromPoint(wxPoint(AppSettings.x, AppSettings.y));
    const wxRect workArea =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    frame->SetSize(StartFrameBounds(frame->GetRect(), AppSettings.x, AppSettings.y,
                                    AppSettings.width, AppSettings.height, workArea));
    // The place, centred at the first start or the stored one brought into the work area, is
    // held against a window manager's own placement.
    startPlace = std::make_unique<StartPlace>(*frame);
    frame->Show();
    SetTopWindow(frame);
    // The session's end, a hang-up and Ctrl+C close the program as Exit does, without questions.
    HandleEndSignals();
    return true;
}

int App::OnExit()
{
    instanceChecker.reset();
    SaveLanguage();
    gwxApp::OnExit();
    return 0;
}

bool App::ExchangeSettings(bool)
{
    ::ExchangeSettings(*config, loading, AppSettings);
    return true;
}

void App::OnUnhandledException()
{
    // The program ends without a message box; the settings are still saved by OnExit.
    wxMessageOutputStderr().Printf("Kalvit: unhandled exception, the program ends.\n");
}
