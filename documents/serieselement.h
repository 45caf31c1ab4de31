#pragma once

#include <tinyxml.h>

#include "documents/elementnames.h"
#include "documents/serieslayout.h"
#include "series/series.h"

// The series element of the documents, built piece by piece so that the spreadsheet export
// takes only the pieces it holds.

// Appends a series element with the five attributes of every kind: number, name, true value,
// quantity and release time.
TiXmlElement& AppendSeriesElement(TiXmlNode& parent, const Series& series,
                                  const SeriesNames& names);

// Appends the measures element, with one measure element of four texts per measure.
void AppendMeasuresElement(TiXmlElement& element, const Series& series, const SeriesNames& names);

// Appends the whole series element of the archive, scripts or tabs document: the five
// attributes, then the dynamic-parameter flags, the algorithm and the calculation-block path,
// and the children in the places of the layout.
void AppendStoredSeries(TiXmlNode& parent, const Series& series, SeriesLayout layout);
