/*
 * Keeps a series' measures with their statistics and shows them in an SI-prefixed unit. Measures
 * arrive unscaled. ComputeStatistics first takes the minimum, maximum, mean, sample deviation and
 * relative error from those raw values. AutoScale then picks a prefix from the minimum and
 * multiplies the values, mean, minimum and maximum by its factor. The text getters print the
 * scaled numbers, and RawValue divides the factor back out.
 */
#include "series/series.h"

#include <cmath>

#include "device/numbertext.h"
#include "series/formatscaled.h"
#include "series/scaledvalue.h"

Series::Series(const wxString& name, double trueValue, std::int32_t number, std::int32_t time,
               std::int32_t quantity, const wxString& calcBlock)
    : name(name), trueValue(trueValue), number(number), time(time), quantity(quantity),
      calcBlock(calcBlock)
{
}

Series::Series(const std::vector<Measure>& measures, const wxString& name, double trueValue,
               std::int32_t number, std::int32_t time, std::int32_t quantity,
               const wxString& calcBlock)
    : Series(name, trueValue, number, time, quantity, calcBlock)
{
    this->measures = measures;
    // The statistics must come before AutoScale, because the relative error compares the unscaled
    // true value with the unscaled mean.
    ComputeStatistics();
    AutoScale();
}

void Series::SetTrueValue(float newTrueValue)
{
    trueValue = newTrueValue;
    // The effective true value is in the scaled unit, matching the scaled mean: with factor 1000,
    // a true value of 0.005 becomes 5, and a mean of 4.9 then gives 2 %.
    const double t = GetEffectiveTrueValue();
    // Zero, negative, tiny and NaN true values leave the former relative error.
    if (t > 1e-19)
        relativeError = static_cast<float>(std::fabs(t - average) / t * 100);
}

void Series::SetMeasures(const std::vector<Measure>& newMeasures)
{
    measures = newMeasures;
    ComputeStatistics();
    AutoScale();
    // Rebuilds the shown unit as the prefix plus the first measure's unit; with no measures,
    // UnitText returns the stored unitText, so it stays as it was.
    unitText = UnitText(0);
}

double Series::GetEffectiveTrueValue() const
{
    return scaled ? trueValue * factor : trueValue;
}

void Series::ComputeStatistics()
{
    if (measures.empty())
        return;
    std::vector<float> values;
    values.reserve(measures.size());
    for (const Measure& measure : measures)
        values.push_back(measure.value);

    minimum = values.front();
    maximum = values.front();
    float sum = 0;
    for (float value : values)
    {
        if (value < minimum)
            minimum = value;
        if (value > maximum)
            maximum = value;
        sum += value;
    }
    average = sum / static_cast<float>(values.size());
    deviation = ComputeDeviation(values, average);
    // Example: values 98 and 102 give a mean of 100; with trueValue 101, the relative error is
    // 1/101*100, about 0.99 %.
    if (trueValue != 0)
        relativeError = static_cast<float>(std::fabs(trueValue - average) / trueValue * 100);
}

float Series::ComputeDeviation(const std::vector<float>& values, float average)
{
    if (values.size() < 2)
        return 0;
    float sum = 0;
    for (float value : values)
    {
        const float difference = value - average;
        const float square = difference * difference;
        sum += square;
    }
    // Sample variance over n - 1: values 1 and 3 with mean 2 give variance 2 and a deviation of
    // about 1.414.
    const float variance = sum / static_cast<float>(values.size() - 1);
    return std::sqrt(variance);
}

void Series::AutoScale()
{
    if (measures.empty())
        return;
    // Example: a minimum of 0.0042 gives factor 1000, so it becomes 4.2, and a maximum of 0.5
    // becomes 500.
    const ScaledValue scale(minimum);
    factor = scale.GetFactor();
    prefix = scale.GetPrefix();
    // Set even when the factor is 1; the early return then leaves every value as it was.
    scaled = true;
    if (factor == 1.0)
        return;
    const auto scaledByFactor = [this](float value) { return static_cast<float>(value * factor); };
    for (Measure& measure : measures)
        measure.value = scaledByFactor(measure.value);
    average = scaledByFactor(average);
    minimum = scaledByFactor(minimum);
    maximum = scaledByFactor(maximum);
}

wxString Series::AverageText() const
{
    return FormatScaled(average);
}

wxString Series::MinimumText() const
{
    return FormatScaled(minimum);
}

wxString Series::MaximumText() const
{
    return FormatScaled(maximum);
}

wxString Series::DeviationText() const
{
    if (measures.size() < 2)
        return wxString();
    // Printed times 100 with one decimal, so 0.0123 becomes "1.2".
    return FormatNumber("%3.1f", static_cast<double>(deviation * 100));
}

wxString Series::RelativeErrorText() const
{
    return FormatNumber("%3.1f", static_cast<double>(relativeError));
}

wxString Series::TrueValueText() const
{
    return FormatNumber("%g", trueValue);
}

wxString Series::TrueValueWithUnitText() const
{
    // The true value is shown in the same prefixed unit that unitText names once SetMeasures has
    // run.
    return FormatScaled(GetEffectiveTrueValue()) + "  " + unitText;
}

wxString Series::UnitText(int index) const
{
    if (!HasScaledMeasures())
        return unitText;
    return prefix + MeasureAt(index).unitText;
}

wxString Series::MeasureValueText(int index) const
{
    if (measures.empty())
        return wxString();
    return FormatScaled(MeasureAt(index).value);
}

wxString Series::MeasureRawValueText(int index) const
{
    if (measures.empty())
        return wxString();
    return FormatScaled(RawValue(index));
}

wxString Series::MeasureRawValueExpText(int index) const
{
    if (measures.empty())
        return wxString();
    return FormatNumber("%.3e", RawValue(index));
}

wxString Series::MeasureUnitText(int index) const
{
    if (!HasScaledMeasures())
        return unitText;
    return MeasureAt(index).unitText;
}

wxString Series::MeasureCountingRateText(int index) const
{
    if (measures.empty())
        return wxString();
    return FormatNumber("%.2f", static_cast<double>(MeasureAt(index).countingRate));
}

wxString Series::MeasurePulsesText(int index) const
{
    if (measures.empty())
        return wxString();
    return FormatNumber("%.2f", static_cast<double>(MeasureAt(index).pulses));
}

const Measure& Series::MeasureAt(int index) const
{
    // Falls back to the first measure; callers check that measures is not empty first, since
    // front() needs an element.
    if (index < 0 || static_cast<size_t>(index) >= measures.size())
        return measures.front();
    return measures[index];
}

double Series::RawValue(int index) const
{
    const double value = MeasureAt(index).value;
    // Divides the scaling back out: a stored 4.2 with factor 1000 reads as 0.0042 again, up to
    // float rounding.
    return factor == 0 ? value : value / factor;
}
