#include "app/frame/seriesrowtexts.h"

#include <algorithm>

#include "device/numbertext.h"
#include "series/series.h"

wxString CheckMarkText(bool flag)
{
    return flag ? wxString(wxUniChar(0x221A)) : wxString("-");
}

std::array<wxString, SeriesColumnCount> SeriesRowTexts(const Series& series)
{
    const DynParamsSettings settings = series.GetDynParamsSettings();
    return {
        FormatNumber("%d", series.GetNumber()),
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
    static constexpr std::array<double, SeriesColumnCount> shares = {0.05, 0.14, 0.11, 0.11,
                                                                     0.11, 0.12, 0.12, 0.24};
    const int available = std::max(0, clientWidth - scrollArrowHeight - 15);
    std::array<int, SeriesColumnCount> widths{};
    for (int column = 0; column < SeriesColumnCount; ++column)
        widths[column] = static_cast<int>(available * shares[column]);
    return widths;
}
