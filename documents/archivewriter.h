#pragma once

#include <tinyxml.h>

#include "series/serieslist.h"

// The documents of one tab. Each appends the declaration and its root to an empty document;
// the list's modified flag is the caller's, to clear once the file is written.

// Root "archive": every series with its settings, its measures and, when it sets parameters,
// a params element of their values.
void WriteArchiveDocument(TiXmlDocument& document, const SeriesList& list);

// Root "scripts": every series with its settings and its parameter values, without measures.
void WriteScriptsDocument(TiXmlDocument& document, const SeriesList& list);
