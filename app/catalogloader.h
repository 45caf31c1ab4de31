#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

// The toolkit's file loader of message catalogs, but telling the available translations of a
// catalog by looking only into the folders of languages that can be chosen: those whose name
// begins with the language (without region) of a language the system prefers or of the
// settings' language, which covers the toolkit's choice of another region of a language. The
// toolkit's own loader looks into the folder of every language installed, for every catalog
// (two look-ups in each of some two hundred folders on a desktop), although it chooses among
// those alone. The search folders are the toolkit's standard ones, in its order (the program
// adds none): the resources folder, the installation's "share/locale", LC_PATH and the
// toolkit's own "share/locale".
class CatalogLoader : public wxFileTranslationsLoader
{
public:
    // settingsLanguage: the canonical name of the language the settings name; empty for the
    // system's default.
    explicit CatalogLoader(const wxString& settingsLanguage);

    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    // The folders (search folder, language) that can be chosen, in the toolkit's order; listed
    // once, since they are the same for every catalog.
    const std::vector<std::pair<wxString, wxString>>& Candidates() const;

    std::vector<wxString> languages;
    mutable std::optional<std::vector<std::pair<wxString, wxString>>> candidates;
};
