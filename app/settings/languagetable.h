#pragma once

#include <array>

#include <wx/intl.h>
#include <wx/string.h>

// The languages that the settings file can name, searched in this order.
struct LanguageRow
{
    const char* name;
    wxLanguage language;
};

extern const std::array<LanguageRow, 3> LanguageTable;

// The language whose name equals text without regard to case; wxLANGUAGE_DEFAULT otherwise.
int LanguageFromName(const wxString& text);

// The table's name of language; empty when no row has it.
wxString LanguageName(int language);
