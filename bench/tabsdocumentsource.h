#pragma once

// The tabs of the tabs-document benchmarks: 10 tabs x 1,000 series x 20 measures, with names and
// units outside ASCII, every tenth series with a workbook and every second one setting three
// parameters.

#include <vector>

#include "series/serieslist.h"

constexpr int TabCount = 10;
constexpr int SeriesPerTab = 1000;
constexpr int MeasuresPerSeries = 20;

std::vector<SeriesList> SourceTabs();
