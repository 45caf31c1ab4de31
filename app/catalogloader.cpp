/*
 * Narrows the toolkit's catalog search to the language folders whose lower-case name begins with a
 * language taken from the system's preferred interface languages or from the settings' language.
 * The constructor fixes that language list. Candidates scans the search folders on first use and
 * keeps the (search folder, language folder) pairs in the mutable optional, so later catalogs
 * reuse them without a new scan. GetAvailableTranslations then checks each pair for the domain's
 * catalog file.
 */
#include "app/catalogloader.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

namespace
{

// The language of a tag or canonical name in lower case ("de_AT" and "de-AT" give "de").
wxString LanguageOf(const wxString& tag)
{
    // FromTag takes both the tag and the canonical form, and GetLanguage drops the region. Lower
    // case matches the lower-cased folder names compared in Candidates.
    return wxLocaleIdent::FromTag(tag).GetLanguage().Lower();
}

std::vector<wxString> SearchFolders()
{
    std::vector<wxString> folders;
    const auto add = [&folders](const wxString& folder)
    {
        // Empty folders and repeats are skipped and the first position is kept, so a prefix
        // reached twice is scanned once and the order is unchanged.
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    add(wxStandardPaths::Get().GetResourcesDir());
    add(wxStandardPaths::Get().GetInstallPrefix() + "/share/locale");
    // An unset LC_PATH gives a null pointer and adds nothing.
    if (const char* lcPath = std::getenv("LC_PATH"))
        add(lcPath);
    if (!wxGetInstallPrefix().empty())
        add(wxGetInstallPrefix() + "/share/locale");
    return folders;
}

bool HasCatalog(const wxString& folder, const wxString& domain)
{
    // A catalog counts whether its .mo file lies in the language folder itself or in its
    // LC_MESSAGES subfolder.
    return wxFileName(folder, domain, "mo").FileExists() ||
           wxFileName(folder + "/LC_MESSAGES", domain, "mo").FileExists();
}

} // namespace

CatalogLoader::CatalogLoader(const wxString& settingsLanguage)
{
    for (const wxString& preferred : wxUILocale::GetPreferredUILanguages())
        languages.push_back(LanguageOf(preferred));
    if (!settingsLanguage.empty())
        languages.push_back(LanguageOf(settingsLanguage));
    // An empty language would match every folder, since any name starts with the empty string.
    languages.erase(std::remove(languages.begin(), languages.end(), wxString()), languages.end());
}

wxArrayString CatalogLoader::GetAvailableTranslations(const wxString& domain) const
{
    wxArrayString available;
    // The folder name is reported as found on disk, and a language present in two search folders
    // is reported twice.
    for (const auto& [folder, language] : Candidates())
        if (HasCatalog(folder + "/" + language, domain))
            available.push_back(language);
    return available;
}

const std::vector<std::pair<wxString, wxString>>& CatalogLoader::Candidates() const
{
    if (candidates)
        return *candidates;
    candidates.emplace();
    for (const wxString& folder : SearchFolders())
    {
        if (!wxDirExists(folder))
            continue;
        wxDir dir(folder);
        wxString name;
        // The empty file pattern with wxDIR_DIRS lists every subfolder and no files.
        for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more;
             more = dir.GetNext(&name))
        {
            const wxString lower = name.Lower();
            // This is a prefix test: "de" takes "de", "de_AT" and "de_CH". HasCatalog later drops
            // folders without the domain's file.
            if (std::any_of(languages.begin(), languages.end(),
                            [&lower](const wxString& language)
                            { return lower.StartsWith(language); }))
                candidates->emplace_back(folder, name);
        }
    }
    return *candidates;
}
