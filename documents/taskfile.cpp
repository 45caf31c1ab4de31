/*
 * Builds the plain-text task file of a tab. FormatNumber gives the numbers, CommaToPoint turns any
 * decimal comma into a point, and ToUtf8Buffer gives the bytes.
 */
#include "documents/taskfile.h"

#include "device/numbertext.h"
#include "documents/textform.h"

wxString CommaToPoint(const wxString& text)
{
    wxString pointed = text;
    // Replace changes every occurrence, so "1,5 2,25" becomes "1.5 2.25".
    pointed.Replace(",", ".");
    return pointed;
}

std::string TaskFileText(double efficiency, double recalculation, const SeriesList& list)
{
    std::string text =
        ToUtf8Buffer(CommaToPoint(FormatNumber("%lf %lf\n", efficiency, recalculation)));
    for (const auto& series : list.series)
        text += ToUtf8Buffer(CommaToPoint(FormatNumber("%.4lf", series->GetEffectiveTrueValue()) +
                                          " " + series->AverageText() + "\n"));
    return text;
}
