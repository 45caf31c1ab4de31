/*
 * Turns measures into the texts of the measures list's four columns and works out the column
 * widths and the marked titles. The order of the texts matches the order of the titles: value,
 * unit, counting rate, pulses.
 */
#include "app/frame/measurerows.h"

#include <algorithm>

#include "device/numbertext.h"
#include "series/formatscaled.h"
#include "series/measure.h"
#include "series/scaledvalue.h"
#include "series/series.h"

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
    // The scale comes from the measure's own value; its prefix goes in front of the unit, so the
    // value and the unit agree.
    const ScaledValue scaled(measure.value);
    const double value = static_cast<double>(measure.value) * scaled.GetFactor();
    return {FormatScaled(value), scaled.GetPrefix() + measure.unitText,
            FormatNumber("%.2f", static_cast<double>(measure.countingRate)),
            FormatNumber("%.lf", static_cast<double>(measure.pulses))};
}

std::array<int, MeasureColumnCount> MeasureColumnWidths(int clientWidth, int scrollArrowHeight)
{
    // The integer division comes first. For a width of 700 and an arrow of 15: 700 / 7 * 5 - 15 -
    // 15 = 470.
    const float available =
        static_cast<float>(std::max(0, clientWidth / 7 * 5 - 15 - scrollArrowHeight));
    const int narrow = static_cast<int>(available * 0.2f);
    const int wide = static_cast<int>(available * 0.3f);
    // For 470 this gives 94, 94, 141 and 141, which adds up to the full 470.
    return {narrow, narrow, wide, wide};
}

wxString SortedColumnTitle(const wxString& title, bool ascending)
{
    return (ascending ? wxString("^ ") : wxString::Format("%c ", 118)) + title;
}
