#pragma once

#include <tinyxml.h>

#include "documents/elementnames.h"
#include "series/serieslist.h"

// Appends the declaration and the export root for spreadsheets: every series with its number,
// name, true value, quantity and release time and all its measures, without settings. Every
// element and attribute name is the translation of its key; a translation that is no XML name
// gives way to the key. Leaves the list's modified flag alone.
void WriteExcelDocument(TiXmlDocument& document, const SeriesList& list,
                        const TranslateName& translate);
