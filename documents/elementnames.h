#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <wx/string.h>

// The names under which a series and its measures are written. The archive, scripts and tabs
// documents use the keys themselves; the spreadsheet export uses their translations.
struct SeriesNames
{
    std::string series = "series";
    std::string number = "number";
    std::string name = "name";
    std::string trueValue = "truevalue";
    std::string quantity = "quantity";
    std::string time = "time";
    std::string measures = "measures";
    std::string measure = "measure";
    std::string average = "average";
    std::string measurement = "measurement";
    std::string accuracy = "accuracy";
    std::string pulses = "pulses";
};

// The translation lookup of a key (the program passes its locale's; the key itself when no
// catalog translates it).
using TranslateName = std::function<wxString(const wxString&)>;

// Characters of a translated name: an export's series tag of six such names and a name stays
// within the bounds of Open's.
constexpr std::size_t LongestTranslatedName = 256;

// The UTF-8 form of the key's translation, or of the key itself when the translation is no XML
// name (a name with a blank, say, would make the whole document unreadable) or is longer than
// LongestTranslatedName.
std::string TranslatedName(const std::string& key, const TranslateName& translate);

// Every name of SeriesNames through TranslatedName.
SeriesNames TranslatedSeriesNames(const TranslateName& translate);
