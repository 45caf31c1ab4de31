/*
 * Builds the texts of a series row, the untranslated column titles and the column widths, each
 * array sized by SeriesColumnCount in the same column order. SeriesNumberText caches formatted
 * numbers in a static vector grown on demand and shared by all calls; CheckMarkText shows a flag
 * as one fixed character or a dash, and each setting column pairs two of them.
 */
#include "app/frame/seriesrowtexts.h"

#include <algorithm>
#include <vector>

#include "device/numbertext.h"
#include "series/series.h"

wxString CheckMarkText(bool flag)
{
    // A set flag gives one fixed character, a clear flag a dash.
    return flag ? wxString(wxUniChar(0x221A)) : wxString("-");
}

wxString SeriesNumberText(int number)
{
    // The kept texts grow with the numbers that rows need, which come nearly in order; a number
    // read from a file far beyond them is formatted each time instead.
    constexpr std::size_t reach = 1024;
    static std::vector<wxString> kept;
    // Example: with 10 texts kept, number 500 fills entries 10 to 500, while 1034 or above is
    // formatted without caching; a negative number is never cached.
    if (number < 0 || static_cast<std::size_t>(number) >= kept.size() + reach)
        return FormatNumber("%d", number);
    if (kept.size() <= static_cast<std::size_t>(number))
    {
        // The format string is built once for the whole fill.
        const wxString format("%d");
        while (kept.size() <= static_cast<std::size_t>(number))
            kept.push_back(FormatNumber(format, static_cast<int>(kept.size())));
    }
    return kept[number];
}

std::array<wxString, SeriesColumnCount> SeriesRowTexts(const Series& series)
{
    const DynParamsSettings settings = series.GetDynParamsSettings();
    return {
        SeriesNumberText(series.GetNumber()),
        series.GetName(),
        series.TrueValueWithUnitText(),
        FormatNumber("%d", series.GetQuantity()),
        FormatNumber("%d", series.GetTime()),
        CheckMarkText(settings.setAlgorithm) + "  " + CheckMarkText(settings.rollbackAlgorithm),
        CheckMarkText(settings.setParams) + "  " + CheckMarkText(settings.rollbackParams),
        series.GetCalcBlock(),
    };
}

std::array<const char*, SeriesColumnCount> SeriesColumnTitles()
{
    return {"Number",       "Name",      "True value",         "Quantity measures",
            "Release time", "Algorithm", "Dynamic parameters", "Calc. block"};
}

std::array<int, SeriesColumnCount> SeriesColumnWidths(int clientWidth, int scrollArrowHeight)
{
    // The shares add up to 1, so the columns together take the available width.
    static constexpr std::array<double, SeriesColumnCount> shares = {0.05, 0.14, 0.11, 0.11,
                                                                     0.11, 0.12, 0.12, 0.24};
    // Example: client width 1000 and arrow 17 leave 968, so the name column gets 135 and the calc
    // block 232; truncation can leave the sum a few pixels short, and a narrow client gives zero
    // widths.
    const int available = std::max(0, clientWidth - scrollArrowHeight - 15);
    std::array<int, SeriesColumnCount> widths{};
    for (int column = 0; column < SeriesColumnCount; ++column)
        widths[column] = static_cast<int>(available * shares[column]);
    return widths;
}
