/*
 * Maps the settings file's language names to wxWidgets language codes and back through one fixed
 * table, searched front to back.
 */
#include "app/settings/languagetable.h"

const std::array<LanguageRow, 3> LanguageTable = {{
    {"english", wxLANGUAGE_ENGLISH},
    {"russian", wxLANGUAGE_RUSSIAN},
    {"ukrainian", wxLANGUAGE_UKRAINIAN},
}};

int LanguageFromName(const wxString& text)
{
    // Only the text is lowered, which matches because every table name is lower case: "Russian"
    // finds the Russian row.
    const wxString name = text.Lower();
    for (const LanguageRow& row : LanguageTable)
        if (name == row.name)
            return row.language;
    return wxLANGUAGE_DEFAULT;
}

wxString LanguageName(int language)
{
    for (const LanguageRow& row : LanguageTable)
        if (row.language == language)
            return row.name;
    return wxString();
}
