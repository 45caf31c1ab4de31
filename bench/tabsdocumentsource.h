#pragma once

// The tabs of the tabs-document benchmarks: 10 tabs x 1,000 series x 20 measures, with names and
// units outside ASCII, every tenth series with a workbook and every second one setting three
// parameters; and a document of many small tabs, 1,000 tabs of one series without measures.

#include <cstddef>
#include <string>
#include <vector>

#include <wx/xml/xml.h>

#include "series/serieslist.h"

constexpr int TabCount = 10;
constexpr int SeriesPerTab = 1000;
constexpr int MeasuresPerSeries = 20;

constexpr int ManyTabCount = 1000;

std::vector<SeriesList> SourceTabs();
std::vector<SeriesList> ManySmallTabs();

// Writes the tabs, named 1, 2 and so on, as a tabs document at path; false when it is not
// written.
bool WriteTabsFile(const std::vector<SeriesList>& tabs, const std::string& path);

// Loads the document at path (UTF-8); false when it does not load or has no root.
bool LoadDocument(wxXmlDocument& document, const std::string& path);

// Loads the tabs document at path and reads it into series without windows: the number of
// series read, 0 when it does not load.
std::size_t ReadTabsSeriesCount(const std::string& path);
