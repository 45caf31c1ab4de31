#pragma once

#include <memory>
#include <vector>

#include <wx/xml/xml.h>

#include "series/series.h"

// The series of an archive or scripts document, given the first child node of its root (null
// for none), in document order; each keeps the number it was stored with. Touches no tab.

// With their settings, measures (statistics and scaling computed from them) and parameters.
std::vector<std::unique_ptr<Series>> ReadArchiveSeries(const wxXmlNode* first);

// With their settings and parameters, without measures.
std::vector<std::unique_ptr<Series>> ReadScriptsSeries(const wxXmlNode* first);
