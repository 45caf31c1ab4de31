#pragma once

#include <vector>

#include <tinyxml.h>
#include <wx/string.h>

#include "series/serieslist.h"

// One notebook page as the tabs document stores it: its label and its tab's series.
struct TabToWrite
{
    wxString name;
    const SeriesList& list;
};

// Appends the declaration and the root "tabs" with one tab element per page, in order, each
// holding a scripts element of its series with their settings, measures and parameter values.
// The lists' modified flags are the caller's, to clear once the file is written.
void WriteTabsDocument(TiXmlDocument& document, const std::vector<TabToWrite>& tabs);
