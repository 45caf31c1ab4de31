#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "series/series.h"

// One tab as a tabs document holds it; moved, never copied, as it owns its series.
struct LoadedTab
{
    LoadedTab(const LoadedTab&) = delete;
    LoadedTab(LoadedTab&&) = default;
    LoadedTab& operator=(const LoadedTab&) = delete;
    LoadedTab& operator=(LoadedTab&&) = default;

    wxString name;
    std::vector<std::unique_ptr<Series>> series;
};

// The tabs of a tabs document, given the first child node of its root (null for none), in
// document order: every element is a tab, and the series are the children of its first child
// element. A tab without children has no series; one without a name has the empty name.
std::vector<LoadedTab> ReadTabs(const wxXmlNode* first);
