#include <gtest/gtest.h>

#include "app/frame/measurerows.h"
#include "app/frame/measuresortkeys.h"
#include "app/frame/seriesrowtexts.h"
#include "series/measure.h"
#include "series/series.h"

namespace
{

const wxString Root(wxUniChar(0x221A));

TEST(SeriesRowTexts, ColumnsShowTheSeriesAndItsFlags)
{
    Series series("Warm-up", 1.5, 3, 10, 7, "/data/book.xls");
    DynParamsSettings settings;
    settings.setAlgorithm = true;
    settings.rollbackAlgorithm = true;
    series.SetDynParamsSettings(settings);

    const auto texts = SeriesRowTexts(series);
    EXPECT_EQ("3", texts[0]);
    EXPECT_EQ("Warm-up", texts[1]);
    EXPECT_EQ(series.TrueValueWithUnitText(), texts[2]);
    EXPECT_EQ("7", texts[3]);
    EXPECT_EQ("10", texts[4]);
    EXPECT_EQ(Root + "  " + Root, texts[5]);
    EXPECT_EQ("-  -", texts[6]);
    EXPECT_EQ("/data/book.xls", texts[7]);
}

TEST(SeriesRowTexts, ParametersSetWithoutRollbackShowRootThenDash)
{
    Series series("S", 0, 1, 1, 1, "");
    DynParamsSettings settings;
    settings.setParams = true;
    series.SetDynParamsSettings(settings);
    EXPECT_EQ(Root + "  -", SeriesRowTexts(series)[6]);
    EXPECT_EQ("", SeriesRowTexts(series)[7]);
}

TEST(SeriesNumberText, KeptOrFormattedAlikeForAnyNumber)
{
    // In order, far ahead of the kept texts, then back among them.
    const std::pair<int, const char*> cases[] = {
        {1, "1"},
        {2, "2"},
        {2000, "2000"},
        {1999, "1999"},
        {0, "0"},
        {-3, "-3"},
        {2147483647, "2147483647"},
        {2, "2"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(text, SeriesNumberText(number)) << number;
}

TEST(ColumnWidths, SharesOfTheClientWidth)
{
    const std::array<int, 8> series = {48, 135, 106, 106, 106, 116, 116, 232};
    EXPECT_EQ(series, SeriesColumnWidths(1000, 17));
    const std::array<int, 4> measures = {135, 135, 203, 203};
    EXPECT_EQ(measures, MeasureColumnWidths(1000, 17));
}

TEST(ColumnWidths, ANarrowPanelGivesZeroNotNegativeWidths)
{
    for (int width : SeriesColumnWidths(10, 17))
        EXPECT_EQ(0, width);
    for (int width : MeasureColumnWidths(10, 17))
        EXPECT_EQ(0, width);
}

// Two rows, data 0 and 1, compared as the list's sort compares them.
int CompareTexts(const char* first, const char* second, int column, bool ascending)
{
    MeasureSortKeys keys(column, ascending, 2);
    keys.Add(0, first);
    keys.Add(1, second);
    return keys.Compare(0, 1);
}

TEST(MeasureSortKeys, NumbersTextsAndOtherColumns)
{
    struct Case
    {
        const char* first;
        const char* second;
        int column;
        int ascending;
        int descending;
    };
    const Case cases[] = {
        {"1.5", "1.50", 0, 0, 0},                // the same number written twice
        {"2", "10", 0, -1, 1},                   // by value, not by text
        {"1.00e+003", "999", 2, 1, -1},          // exponent form
        {"1.000000001", "1.000000002", 3, 0, 0}, // within 1e-8
        {"1.0000001", "1.0000002", 3, -1, 1},    // beyond 1e-8
        {"abc", "0", 0, 0, 0},                   // no leading number reads 0
        {"-3", "", 2, -1, 1},                    // an empty text reads 0
        {"12.5 kBq", "+12.5", 0, 0, 0},          // the leading number only, a sign allowed
        {" 2", "1", 0, 1, -1},                   // leading blanks skipped
        {"1e", "0", 0, 0, 0},                    // an unfinished exponent is no number
        {"1e999", "0", 3, 0, 0},                 // nor one beyond a double's range
        {"mV", "kV", 1, 1, -1},                  // units by character code
        {"V", "mV", 1, -1, 1},                   // upper case before lower case
        {"mV", "mV", 1, 0, 0},
        {"1", "2", 4, 0, 0}, // no such column
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(c.ascending, CompareTexts(c.first, c.second, c.column, true));
        EXPECT_EQ(c.descending, CompareTexts(c.first, c.second, c.column, false));
    }
}

TEST(MeasureSortKeys, TheFirstRowCarryingADataValueCountsAndAnUncarriedOneIsEmpty)
{
    MeasureSortKeys numbers(0, true, 2);
    numbers.Add(1, "5");
    numbers.Add(1, "1");  // a later row with the same data is not looked at
    numbers.Add(70, "3"); // data beyond the rows' indices
    EXPECT_EQ(1, numbers.Compare(1, 70));
    EXPECT_EQ(-1, numbers.Compare(0, 70)); // data 0 is carried by no row: 0
    EXPECT_EQ(0, numbers.Compare(0, -4));

    MeasureSortKeys units(1, true, 1);
    units.Add(0, "V");
    EXPECT_EQ(1, units.Compare(0, 9));
}

TEST(SortedColumnTitle, MarksTheDirection)
{
    EXPECT_EQ("^ Pulses", SortedColumnTitle("Pulses", true));
    EXPECT_EQ("v Pulses", SortedColumnTitle("Pulses", false));
}

TEST(LiveMeasureRowTexts, ScaledByItsOwnValueAndPulsesWithoutDecimals)
{
    const auto texts = LiveMeasureRowTexts(Measure(0.0042f, "Sv/h", 3.456f, 12.0f));
    EXPECT_EQ("4.20", texts[0]);
    EXPECT_EQ("mSv/h", texts[1]);
    EXPECT_EQ("3.46", texts[2]);
    EXPECT_EQ("12", texts[3]);
}

TEST(SeriesMeasureRowTexts, PulsesWithTwoDecimalsAfterTheRun)
{
    Series series("S", 0, 1, 1, 1, "");
    series.SetMeasures({Measure(0.0042f, "Sv/h", 3.456f, 12.0f)});
    const auto texts = SeriesMeasureRowTexts(series, 0);
    EXPECT_EQ("4.20", texts[0]);
    EXPECT_EQ("mSv/h", texts[1]);
    EXPECT_EQ("3.46", texts[2]);
    EXPECT_EQ("12.00", texts[3]);
}

} // namespace
