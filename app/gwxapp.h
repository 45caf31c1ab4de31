#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/string.h>

// The application base that owns the settings file and the language.
class gwxApp : public wxApp
{
public:
    // An empty localPath puts the settings file in the working directory.
    gwxApp(const wxString& fileName, const wxString& localPath, const wxString& vendor);
    ~gwxApp() override;

    // Reads the language from the settings file, initialises the locale with it, adds the
    // toolkit's catalog and loads every setting.
    bool InitLanguage();
    // Writes the language and every setting into the settings file object and the file, in
    // UTF-8.
    void SaveLanguage();
    bool AddCatalog(const wxString& name);

    virtual bool ExchangeSettings(bool load) = 0;

protected:
    wxString fileName;
    std::unique_ptr<wxFileConfig> config;
    wxString localPath;
    // The direction of the running exchange.
    bool loading = false;
    wxString vendor;
    wxLocale locale;
    int language = wxLANGUAGE_DEFAULT;
};
