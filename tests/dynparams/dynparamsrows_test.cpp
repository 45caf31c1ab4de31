/*
 * Tests the windowless row logic behind the dialogs. `MakeDynParamRows` turns a point and the
 * series' texts into rows, and `StoredValueText` picks the text kept for one cell.
 * `StoreDynParamValues` writes one text and number per parameter into the settings, and
 * `ApplyDynParamValues` writes stored texts back into a point by position. `PreselectedAlgorithm`
 * chooses the algorithm index.
 */
#include "app/run/dynparamsrows.h"

#include <gtest/gtest.h>

#include "device/address.h"
#include "device/datatype.h"
#include "device/exception.h"
#include "device/lsingle.h"

using namespace delvo_nexil;

namespace
{

// Parameters numbered 113, 115 and 117, of float, byte and address type.
PointInfo ThreeParams()
{
    PointInfo info;
    info.params.emplace_back(113, TypeFloat, "Gain", boost::any(12.345f));
    info.params.emplace_back(115, TypeByteParam, "Mode", boost::any(std::uint8_t{7}));
    info.params.emplace_back(117, TypeAddress, "Relay", boost::any(Address{10, 20, 30}));
    return info;
}

// Series texts fill rows from the first; a fourth text such as "extra" has no row. `fromPoint`
// marks rows whose text came from the point.
TEST(DynParamRows, ValueColumnTakesTheSeriesTextsAsFarAsTheyGo)
{
    const PointInfo point = ThreeParams();
    struct Case
    {
        std::vector<wxString> seriesValues;
        std::vector<wxString> editTexts;
        std::vector<bool> fromPoint;
    } cases[] = {
        {{}, {"12.3", "7", "10.20.30"}, {true, true, true}},
        {{"1.5"}, {"1.5", "7", "10.20.30"}, {false, true, true}},
        {{"1.5", "9", "1.2.3", "extra"}, {"1.5", "9", "1.2.3"}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        const auto rows = MakeDynParamRows(point, c.seriesValues);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(rows[i].editText, c.editTexts[i]) << i;
            EXPECT_EQ(rows[i].fromPoint, c.fromPoint[i]) << i;
            EXPECT_EQ(rows[i].name, point.params[i].GetName());
            EXPECT_EQ(rows[i].pointText, point.params[i].ValueToString(3));
            EXPECT_EQ(rows[i].fullText, point.params[i].ValueToFullString());
        }
    }
}

TEST(DynParamRows, PointWithoutParametersGivesNoRowsAndStoresNothing)
{
    const PointInfo point;
    const auto rows = MakeDynParamRows(point, {"1", "2"});
    EXPECT_TRUE(rows.empty());
    DynParamsSettings settings;
    settings.values = {"1", "2"};
    settings.paramNumbers = {113, 115};
    StoreDynParamValues(point, rows, {}, settings);
    EXPECT_TRUE(settings.values.empty());
    EXPECT_TRUE(settings.paramNumbers.empty());
}

TEST(DynParamRows, ParameterWithoutTextFormRaisesBeforeAnyRowIsMade)
{
    PointInfo point = ThreeParams();
    point.params.emplace_back(119, TypeText, "Label", boost::any(wxString("x")));
    try
    {
        MakeDynParamRows(point, {});
        FAIL() << "no exception";
    }
    catch (const Exception& error)
    {
        EXPECT_EQ(error.GetCode(), UnsupportedDataFormat);
    }
}

// The arguments are the settings' index, the point's current algorithm counted from 1, and the
// list size. For example, -1, 3, 3 gives 2.
TEST(DynParamRows, PreselectedAlgorithm)
{
    struct Case
    {
        int settings, point;
        std::size_t count;
        int expected;
    } cases[] = {
        // The settings' own choice wins over the point's current algorithm.
        {1, 3, 3, 1},
        // None chosen: the point's current one, which the point numbers from 1.
        {-1, 3, 3, 2},
        {-1, 1, 3, 0},
        // The point's current algorithm is not in the list.
        {-1, 4, 3, -1},
        {-1, 0, 3, -1},
        {-1, 1, 0, -1},
        // A stored index beyond the list.
        {3, 1, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreselectedAlgorithm(c.settings, c.point, c.count), c.expected)
            << c.settings << " " << c.point << " " << c.count;
}

TEST(DynParamRows, UntouchedPointValuesAndEmptiedCellsStoreTheFullValue)
{
    const PointInfo point = ThreeParams();
    const auto fromPoint = MakeDynParamRows(point, {});
    const auto fromSeries = MakeDynParamRows(point, {"12.3"});
    const wxString full = point.params[0].ValueToFullString();
    // The rounded and the full text must differ, or the checks below could not tell which one was
    // stored.
    ASSERT_NE(full, "12.3");
    EXPECT_EQ(StoredValueText(fromPoint[0], "12.3"), full);
    EXPECT_EQ(StoredValueText(fromPoint[0], ""), full);
    EXPECT_EQ(StoredValueText(fromPoint[0], "12.35"), "12.35");
    // A text that the series holds is the operator's own and stays as it is.
    EXPECT_EQ(StoredValueText(fromSeries[0], "12.3"), "12.3");
    EXPECT_EQ(StoredValueText(fromSeries[0], ""), full);
}

TEST(DynParamRows, StoreGivesOneTextAndNumberPerParameterWhateverTheSeriesHeld)
{
    const PointInfo point = ThreeParams();
    DynParamsSettings settings;
    settings.values = {"1.5", "9", "1.2.3", "extra"};
    settings.paramNumbers = {1, 2, 3, 4};
    const auto rows = MakeDynParamRows(point, {"1.5"});
    // The emptied second cell stores the byte's full text "7". The four old values and numbers are
    // replaced by three, one per parameter.
    StoreDynParamValues(point, rows, {"1.5", "", "1.2.3"}, settings);
    EXPECT_EQ(settings.values, (std::vector<wxString>{"1.5", "7", "1.2.3"}));
    EXPECT_EQ(settings.paramNumbers, (std::vector<std::uint8_t>{113, 115, 117}));
}

// A packed value and a small float are added, where a rounded text would lose digits. Storing the
// unedited rows and applying them must give back the exact values.
TEST(DynParamRows, ConfirmingUnchangedRowsGivesBackExactlyTheValuesRead)
{
    PointInfo point = ThreeParams();
    LSingle packed;
    PackLSingle(123.0f, packed.word);
    point.params.emplace_back(119, TypeLSingle, "Scale", boost::any(packed));
    point.params.emplace_back(121, TypeFloat, "Offset", boost::any(-0.000123456f));
    const auto rows = MakeDynParamRows(point, {});
    std::vector<wxString> cells;
    for (const DynParamRow& row : rows)
        cells.push_back(row.editText);
    DynParamsSettings settings;
    StoreDynParamValues(point, rows, cells, settings);

    // Applied to a copy, so the expectations compare against values that were read and not
    // written.
    PointInfo written = point;
    ApplyDynParamValues(settings, written);
    EXPECT_EQ(boost::any_cast<float>(written.params[0].GetValue()), 12.345f);
    EXPECT_EQ(boost::any_cast<std::uint8_t>(written.params[1].GetValue()), 7);
    EXPECT_EQ(boost::any_cast<Address>(written.params[2].GetValue()), (Address{10, 20, 30}));
    EXPECT_EQ(boost::any_cast<LSingle>(written.params[3].GetValue()), packed);
    EXPECT_EQ(boost::any_cast<float>(written.params[4].GetValue()), -0.000123456f);
}

TEST(DynParamRows, ApplyGoesByPositionAsFarAsBothListsGo)
{
    PointInfo point = ThreeParams();
    DynParamsSettings settings;
    settings.values = {"2.5", "300"};
    settings.paramNumbers = {99, 98}; // never used to match
    ApplyDynParamValues(settings, point);
    EXPECT_EQ(boost::any_cast<float>(point.params[0].GetValue()), 2.5f);
    // "300" does not fit the byte and is kept as 44, that is 300 minus 256.
    EXPECT_EQ(boost::any_cast<std::uint8_t>(point.params[1].GetValue()), 44);
    EXPECT_EQ(boost::any_cast<Address>(point.params[2].GetValue()), (Address{10, 20, 30}));

    // Five texts for three parameters: the last two have no parameter and are ignored.
    settings.values = {"1", "2", "1.1.1", "4", "5"};
    ApplyDynParamValues(settings, point);
    EXPECT_EQ(boost::any_cast<Address>(point.params[2].GetValue()), (Address{1, 1, 1}));
}

} // namespace
