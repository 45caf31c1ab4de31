#pragma once

#include <memory>
#include <vector>

#include <wx/xml/xml.h>

#include "documents/serieslayout.h"
#include "series/series.h"

// Reads the series elements from first along its following siblings, whatever their names, as
// far as each goes: a missing measures or params element gives none, a measure with fewer than
// four texts reads the others as empty, a missing attribute reads as 0, false or the empty text
// (the algorithm as none). Numbers that do not parse give their leading part or 0; a flag is
// set only by 1; a parameter number keeps its low 8 bits; an algorithm index that no point can
// number (below 0 or beyond 254) is none, however many digits it has.
std::vector<std::unique_ptr<Series>> ReadSeriesElements(const wxXmlNode* first,
                                                        SeriesLayout layout);
