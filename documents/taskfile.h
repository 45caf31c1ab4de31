#pragma once

#include <string>

#include <wx/string.h>

#include "series/serieslist.h"

// A copy of text with every "," turned into ".".
wxString CommaToPoint(const wxString& text);

// The task file of a tab for the tuning program, in UTF-8 with a line feed after each line:
// first the registration efficiency and the recalculation coefficient ("%lf %lf"), then per
// series, in list order, its true value in the unit of its average and the average's text
// ("%.4lf %s"). Every line has its commas turned into points.
std::string TaskFileText(double efficiency, double recalculation, const SeriesList& list);
