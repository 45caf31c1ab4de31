#include "app/gwxapp.h"

#include <wx/log.h>

#include "app/catalogloader.h"
#include "app/settings/languagetable.h"
#include "app/settings/settingsfile.h"

gwxApp::gwxApp(const wxString& fileName, const wxString& localPath, const wxString& vendor)
    : fileName(fileName), localPath(localPath), vendor(vendor)
{
    if (this->localPath.empty())
        this->localPath = "./" + fileName;
    config = OpenSettingsFile(this->localPath);
}

gwxApp::~gwxApp()
{
    // The configuration goes before the locale.
    config.reset();
}

bool gwxApp::InitLanguage()
{
    loading = true;
    config->SetPath("/i18n");
    language = LanguageFromName(config->Read("Language", wxString()));
    {
        // A language whose system locale is missing still gets its catalogs; the warning
        // would only be a message box at every start.
        wxLogNull noLocaleWarning;
        locale.Init(language, 0);
    }
    // The toolkit's catalogs (what wxLOCALE_LOAD_DEFAULT loads), looked up by the loader that
    // looks only where they can be.
    if (wxTranslations* translations = wxTranslations::Get())
    {
        translations->SetLoader(new CatalogLoader(
            language == wxLANGUAGE_DEFAULT ? wxString()
                                           : wxLocale::GetLanguageCanonicalName(language)));
        translations->AddStdCatalog();
    }
    AddCatalog("wxstd");
    return ExchangeSettings(true);
}

void gwxApp::SaveLanguage()
{
    loading = false;
    config->SetPath("/i18n");
    config->Write("Language", LanguageName(language));
    ExchangeSettings(false);
    SaveSettingsFile(*config, localPath);
}

bool gwxApp::AddCatalog(const wxString& name)
{
    return locale.AddCatalog(name);
}
