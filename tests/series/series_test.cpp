/*
 * Pins down how Series turns its measures into displayed text. A scale chosen from the smallest
 * measure gives a unit prefix and a factor, and the average, extremes, sample deviation and
 * relative error are computed in float and formatted at that scale. The tests also fix edge
 * behaviour: an index outside the measures reads the first one, and an empty list keeps the last
 * results. SetTrueValue stores any value but recomputes only for a positive effective value. A
 * series is built either bare, with its measures set later, or with its measures up front.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "series/series.h"

namespace
{

const wxString micro(L"\u00B5");

// A bare series named "s" with number 1, time 2, quantity 3 and no calc block; its measures come
// later through SetMeasures.
Series NewSeries(double trueValue = 0.0)
{
    return Series("s", trueValue, 1, 2, 3, "");
}

// Every measure gets the same unit, a counting rate of 1.5 and pulses of 12, so only the values
// differ.
std::vector<Measure> Measures(const std::vector<float>& values, const wxString& unit = "V")
{
    std::vector<Measure> measures;
    for (float value : values)
        measures.emplace_back(value, unit, 1.5f, 12.0f);
    return measures;
}

TEST(Series, NewSeriesHasNoResults)
{
    const Series series("name", 2.5, 4, 10, 20, "book.xls");
    EXPECT_EQ(series.GetName(), "name");
    EXPECT_EQ(series.GetTrueValue(), 2.5);
    EXPECT_EQ(series.GetEffectiveTrueValue(), 2.5);
    EXPECT_EQ(series.GetNumber(), 4);
    EXPECT_EQ(series.GetTime(), 10);
    EXPECT_EQ(series.GetQuantity(), 20);
    EXPECT_EQ(series.GetCalcBlock(), "book.xls");
    EXPECT_EQ(series.GetMeasureCount(), 0);
    // Without measures, the statistics read 0 and the deviation is empty; the true-value text is
    // the number, two spaces and no unit.
    EXPECT_EQ(series.AverageText(), "0");
    EXPECT_EQ(series.MinimumText(), "0");
    EXPECT_EQ(series.MaximumText(), "0");
    EXPECT_EQ(series.DeviationText(), "");
    EXPECT_EQ(series.RelativeErrorText(), "0.0");
    EXPECT_EQ(series.TrueValueWithUnitText(), "2.50  ");
    EXPECT_EQ(series.UnitText(0), "");
    EXPECT_EQ(series.MeasureUnitText(0), "");
    // Not meant to be called without measures, but harmless.
    EXPECT_EQ(series.MeasureValueText(0), "");
    EXPECT_EQ(series.MeasureRawValueExpText(0), "");
    EXPECT_EQ(series.MeasurePulsesText(0), "");
}

TEST(Series, OneMilliMeasureIsScaledWithItsStatistics)
{
    Series series = NewSeries(0.002);
    series.SetMeasures(Measures({0.0042f}));
    EXPECT_EQ(series.MeasureValueText(0), "4.20");
    EXPECT_EQ(series.AverageText(), "4.20");
    EXPECT_EQ(series.MinimumText(), "4.20");
    EXPECT_EQ(series.MaximumText(), "4.20");
    EXPECT_EQ(series.DeviationText(), "");
    EXPECT_EQ(series.UnitText(0), "mV");
    EXPECT_EQ(series.MeasureUnitText(0), "V");
    EXPECT_EQ(series.TrueValueWithUnitText(), "2.00  mV");
    EXPECT_EQ(series.GetTrueValue(), 0.002);
    // The effective true value is the true value times the scale factor, here 0.002 × 1000 = 2, so
    // that it compares with the scaled average.
    EXPECT_EQ(series.GetEffectiveTrueValue(), 0.002 * 1000);
    // The raw exponent text undoes the milli scaling and shows three decimals, while the counting
    // rate and pulses are printed unscaled with two.
    EXPECT_EQ(series.MeasureRawValueExpText(0), "4.200e-003");
    EXPECT_EQ(series.MeasureCountingRateText(0), "1.50");
    EXPECT_EQ(series.MeasurePulsesText(0), "12.00");
}

TEST(Series, StatisticsOfASample)
{
    Series series = NewSeries(4.0);
    // Mean 5 and sample deviation about 2.138; the relative error is |5 − 4| / 4 × 100 = 25.
    series.SetMeasures(Measures({2, 4, 4, 4, 5, 5, 7, 9}));
    EXPECT_EQ(series.AverageText(), "5.00");
    EXPECT_EQ(series.MinimumText(), "2.00");
    EXPECT_EQ(series.MaximumText(), "9.00");
    // Sample deviation (n - 1) 2.138, shown times 100.
    EXPECT_EQ(series.DeviationText(), "213.8");
    EXPECT_EQ(series.RelativeErrorText(), "25.0");
    EXPECT_EQ(series.UnitText(3), "V");
}

TEST(Series, SumsAndDeviationAreRoundedToFloatAtEveryStep)
{
    Series series = NewSeries();
    // The minimum 3 keeps the factor at 1, and values this large print without decimals.
    series.SetMeasures(Measures({9999999, 9999999, 3}));
    // A double sum would give 20000001 / 3 = 6666667.
    EXPECT_EQ(series.AverageText(), "6666666");
    // The float deviation 5773500.5 times 100 in float; computed throughout in double it would
    // read 577350038.2.
    EXPECT_EQ(series.DeviationText(), "577350080.0");
}

TEST(Series, FactorsAreWidenedFloats)
{
    struct Case
    {
        float value;
        wxString unit;
        double factor;
    };
    // A single measure fixes both the unit prefix and the effective true value, which for a true
    // value of 1 equals the factor itself.
    for (const Case& c :
         {Case{1000, "kV", 0.0010000000474974513}, Case{10000000, "MV", 9.999999974752427e-07},
          Case{5e-6f, micro + "V", 1000000.0}, Case{0.5f, "mV", 1000.0}})
    {
        Series series = NewSeries(1.0);
        series.SetMeasures(Measures({c.value}));
        EXPECT_EQ(series.UnitText(0), c.unit);
        EXPECT_EQ(series.GetEffectiveTrueValue(), c.factor) << c.value;
    }
}

TEST(Series, AMinimumOfZeroOrBelowScalesByOne)
{
    for (float minimum : {0.0f, -0.001f})
    {
        // This constructor takes the measures first and scales them straight away.
        Series series(Measures({5000, minimum}, "Hz"), "s", 3.0, 1, 1, 2, "");
        EXPECT_EQ(series.MeasureValueText(0), "5000");
        // Scaled though unprefixed: the unit comes from the measure, not the empty series unit.
        EXPECT_EQ(series.UnitText(0), "Hz");
        EXPECT_EQ(series.GetEffectiveTrueValue(), 3.0);
    }
}

TEST(Series, ReadBackSeriesKeepsAnEmptySeriesUnit)
{
    // True value 4000 becomes 4 under the kilo factor. The average 5.5 then gives |5.5 − 4| / 4 ×
    // 100 = 37.5, and the true-value text has no unit because the series unit stays empty.
    const Series series(Measures({5000, 6000}, "Hz"), "s", 4000.0, 1, 1, 2, "");
    EXPECT_EQ(series.TrueValueWithUnitText(), "4.00  ");
    EXPECT_EQ(series.UnitText(1), "kHz");
    EXPECT_EQ(series.MeasureUnitText(1), "Hz");
    EXPECT_EQ(series.AverageText(), "5.50");
    EXPECT_EQ(series.RelativeErrorText(), "37.5");
}

TEST(Series, RawValuesUndoTheScaling)
{
    Series series = NewSeries();
    series.SetMeasures(Measures({5000, 7000}));
    EXPECT_EQ(series.MeasureValueText(0), "5.00");
    // The raw text prints the unscaled value by FormatScaled's rules; the exponent text shows it
    // with three decimals.
    EXPECT_EQ(series.MeasureRawValueText(0), "5000");
    EXPECT_EQ(series.MeasureRawValueExpText(0), "5.000e+003");
    EXPECT_EQ(series.MeasureRawValueExpText(1), "7.000e+003");
}

TEST(Series, AnIndexOutsideTheMeasuresReadsTheFirst)
{
    Series series = NewSeries();
    std::vector<Measure> measures{{0.25f, "A", 1, 2}, {0.5f, "B", 3, 4}};
    series.SetMeasures(measures);
    // Indexes 2, 7 and -1 are all outside two measures and read measure 0: 0.25 A, shown as 250
    // mA.
    for (int index : {2, 7, -1})
    {
        EXPECT_EQ(series.MeasureValueText(index), "250") << index;
        EXPECT_EQ(series.MeasureRawValueText(index), "0.25000") << index;
        EXPECT_EQ(series.MeasureUnitText(index), "A") << index;
        EXPECT_EQ(series.UnitText(index), "mA") << index;
        EXPECT_EQ(series.MeasureCountingRateText(index), "1.00") << index;
        EXPECT_EQ(series.MeasurePulsesText(index), "2.00") << index;
    }
}

TEST(Series, StatisticsKeepTheOrderOfTheMeasures)
{
    // The minimum and maximum are found without reordering the measures: each index still reads
    // its own unit afterwards.
    Series series = NewSeries();
    std::vector<Measure> measures{{3, "a", 0, 0}, {1, "b", 0, 0}, {1, "c", 0, 0}, {2, "d", 0, 0}};
    series.SetMeasures(measures);
    EXPECT_EQ(series.MinimumText(), "1.00");
    EXPECT_EQ(series.MaximumText(), "3.00");
    const std::vector<wxString> units{"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(series.MeasureUnitText(i), units[i]);
    EXPECT_EQ(series.MeasureValueText(3), "2.00");
}

TEST(Series, NewMeasuresAreScaledAfresh)
{
    Series series = NewSeries();
    series.SetMeasures(Measures({0.0042f}));
    series.SetMeasures(Measures({5000}, "Hz"));
    EXPECT_EQ(series.MeasureValueText(0), "5.00");
    EXPECT_EQ(series.UnitText(0), "kHz");
    // The second SetMeasures replaces the milli scale from the first call, so even the true value
    // of 0 is shown with kHz.
    EXPECT_EQ(series.TrueValueWithUnitText(), "0  kHz");
}

TEST(Series, AnEmptyListOfMeasuresLeavesTheResults)
{
    Series series = NewSeries(0.004);
    series.SetMeasures(Measures({0.0042f, 0.0044f}));
    series.SetMeasures({});
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_EQ(series.AverageText(), "4.30");
    EXPECT_EQ(series.MinimumText(), "4.20");
    EXPECT_EQ(series.MaximumText(), "4.40");
    EXPECT_EQ(series.RelativeErrorText(), "7.5");
    EXPECT_EQ(series.GetEffectiveTrueValue(), 0.004 * 1000);
    EXPECT_EQ(series.UnitText(0), "mV");
    // With no measures left, the measure unit falls back to the series' scaled unit, mV rather
    // than the measures' V.
    EXPECT_EQ(series.MeasureUnitText(0), "mV");
    EXPECT_EQ(series.DeviationText(), "");
}

TEST(Series, RelativeErrorOfTheMeasuresFollowsTheSignOfTheTrueValue)
{
    // With the true value −4: |5 − (−4)| / (−4) × 100 = −225, so the sign comes from the true
    // value.
    Series negative = NewSeries(-4.0);
    negative.SetMeasures(Measures({2, 4, 4, 4, 5, 5, 7, 9}));
    EXPECT_EQ(negative.RelativeErrorText(), "-225.0");

    // A true value of 0 keeps the relative error from before: 0 for a new series.
    Series fresh = NewSeries(0.0);
    fresh.SetMeasures(Measures({2, 4}));
    EXPECT_EQ(fresh.RelativeErrorText(), "0.0");

    Series zero = NewSeries(4.0);
    zero.SetMeasures(Measures({5}));
    zero.SetTrueValue(0);
    zero.SetMeasures(Measures({8}));
    EXPECT_EQ(zero.RelativeErrorText(), "25.0");
    EXPECT_EQ(zero.AverageText(), "8.00");
}

TEST(Series, SetTrueValueOnlyAcceptsAPositiveEffectiveValue)
{
    struct Case
    {
        float trueValue;
        const char* relativeError;
    };
    // Negative, zero, 1e-20 and NaN are all refused: the relative error keeps the 25.0 from
    // SetMeasures, though GetTrueValue still returns what was given.
    for (const Case& c : {Case{10, "50.0"}, Case{-4, "25.0"}, Case{0, "25.0"}, Case{1e-20f, "25.0"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "25.0"}})
    {
        Series series = NewSeries(4.0);
        series.SetMeasures(Measures({2, 4, 4, 4, 5, 5, 7, 9}));
        series.SetTrueValue(c.trueValue);
        EXPECT_EQ(series.RelativeErrorText(), c.relativeError) << c.trueValue;
        EXPECT_THAT(series.GetTrueValue(), testing::NanSensitiveDoubleEq(c.trueValue));
        EXPECT_EQ(series.AverageText(), "5.00");
        EXPECT_EQ(series.DeviationText(), "213.8");
    }
}

TEST(Series, SetTrueValueComparesInTheScaledUnit)
{
    Series series = NewSeries();
    series.SetMeasures(Measures({0.0042f}));
    // Narrowed to float, then scaled by 1000 like the average.
    series.SetTrueValue(0.004f);
    EXPECT_EQ(series.GetTrueValue(), static_cast<double>(0.004f));
    // The average 4.2 mV against 4 mV gives |4.2 − 4| / 4 × 100 = 5.
    EXPECT_EQ(series.RelativeErrorText(), "5.0");
    EXPECT_EQ(series.TrueValueWithUnitText(), "4.00  mV");
}

TEST(Series, TrueValueTextIsTheShortestForm)
{
    struct Case
    {
        double trueValue;
        const char* text;
    };
    // The true-value text works like %g: six significant digits, no trailing zeros, and exponent
    // form for large or small magnitudes.
    for (const Case& c :
         {Case{0, "0"}, Case{0.5, "0.5"}, Case{1234567, "1.23457e+006"}, Case{-2e-5, "-2e-005"}})
        EXPECT_EQ(NewSeries(c.trueValue).TrueValueText(), c.text);
}

TEST(Series, CopiesAreIndependent)
{
    Series original = NewSeries(4.0);
    original.SetMeasures(Measures({2, 4}));
    // The copy gets its own measures and name; changing them leaves the original's name, count and
    // average of 3.00.
    Series copy = original;
    copy.SetMeasures(Measures({5000}));
    copy.SetName("copy");
    EXPECT_EQ(original.GetName(), "s");
    EXPECT_EQ(original.GetMeasureCount(), 2);
    EXPECT_EQ(original.AverageText(), "3.00");
    EXPECT_EQ(copy.AverageText(), "5.00");
}

} // namespace
