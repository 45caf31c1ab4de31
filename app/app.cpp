#include "app/app.h"

#include <clocale>

#include <wx/msgout.h>
#include <wx/xrc/xmlres.h>

#include "app/frame/mainframe.h"
#include "app/settings/appsettings.h"
#include "app/settings/settingsexchange.h"
#include "resources/resource.h"

App::App() : gwxApp("kalvit.ini", wxString(), wxString()) {}

App::~App() = default;

bool App::OnInit()
{
    // No catalog is loaded yet, so the name is the same in every language.
    instanceChecker = std::make_unique<wxSingleInstanceChecker>(_("Kalvit"), wxString());
    if (instanceChecker->IsAnotherRunning())
        return false;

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
    if (AppSettings.x != AppSettings::NotSetPosition &&
        AppSettings.y != AppSettings::NotSetPosition)
        frame->Move(AppSettings.x, AppSettings.y);
    if (AppSettings.width != AppSettings::NotSetSize &&
        AppSettings.height != AppSettings::NotSetSize)
        frame->SetSize(AppSettings.width, AppSettings.height);
    frame->Show();
    SetTopWindow(frame);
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
