#include "app/frame/measurerows.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "device/numbertext.h"
#include "series/formatscaled.h"
#include "series/measure.h"
#include "series/scaledvalue.h"
#include "series/series.h"

namespace
{

// The number a text begins with, read with a decimal point whatever the locale; 0 when the text
// does not begin with one.
double LeadingNumber(const wxString& text)
{
    std::istringstream stream(text.utf8_string());
    stream.imbue(std::locale::classic());
    double number = 0;
    if (!(stream >> number))
        return 0;
    return number;
}

int Ordered(int comparison, bool ascending)
{
    return ascending ? comparison : -comparison;
}

} // namespace

std::array<const char*, MeasureColumnCount> MeasureColumnTitles()
{
    return {"Average", "Measurements", "Average counting rate", "Pulses"};
}

std::array<wxString, MeasureColumnCount> SeriesMeasureRowTexts(const Series& series, int index)
{
    return {series.MeasureValueText(index), series.UnitText(index),
            series.MeasureCountingRateText(index), series.MeasurePulsesText(index)};
}

std::array<wxString, MeasureColumnCount> LiveMeasureRowTexts(const Measure& measure)
{
    const ScaledValue scaled(measure.value);
    const double value = static_cast<double>(measure.value) * scaled.GetFactor();
    return {FormatScaled(value), scaled.GetPrefix() + measure.unitText,
            FormatNumber("%.2f", static_cast<double>(measure.countingRate)),
            FormatNumber("%.lf", static_cast<double>(measure.pulses))};
}

std::array<int, MeasureColumnCount> MeasureColumnWidths(int clientWidth, int scrollArrowHeight)
{
    const float available =
        static_cast<float>(std::max(0, clientWidth / 7 * 5 - 15 - scrollArrowHeight));
    const int narrow = static_cast<int>(available * 0.2f);
    const int wide = static_cast<int>(available * 0.3f);
    return {narrow, narrow, wide, wide};
}

int CompareMeasureTexts(const wxString& first, const wxString& second, int column, bool ascending)
{
    if (column == 1)
    {
        const int comparison = first.compare(second);
        return Ordered(comparison < 0 ? -1 : comparison > 0 ? 1 : 0, ascending);
    }
    if (column == 0 || column == 2 || column == 3)
    {
        const double difference = LeadingNumber(first) - LeadingNumber(second);
        if (difference < -1e-8)
            return Ordered(-1, ascending);
        if (difference > 1e-8)
            return Ordered(1, ascending);
    }
    return 0;
}

wxString SortedColumnTitle(const wxString& title, bool ascending)
{
    return (ascending ? wxString("^ ") : wxString::Format("%c ", 118)) + title;
}
