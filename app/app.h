#pragma once

#include <memory>

#include <wx/defs.h>
#include <wx/snglinst.h>

#include "app/gwxapp.h"

class StartPlace;

// The application: a single instance with its settings in "kalvit.ini" in the working
// directory.
class App : public gwxApp
{
public:
    App();
    ~App() override;

    bool OnInit() override;
    int OnExit() override;
    bool ExchangeSettings(bool load) override;
    void OnUnhandledException() override;

private:
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker;
    // Keeps the main frame centred at the first start when a window manager places it elsewhere.
    std::unique_ptr<StartPlace> startPlace;
};

wxDECLARE_APP(App);
