/*
 * Checks SeriesList, which owns each Series through unique_ptr in its public series vector and
 * keeps a modified flag. It also checks DynParamsSettings, the settings block copied in and out of
 * a Series. The helpers build numbered lists and read names and numbers back in list order. The
 * tests fix how each edit treats numbers: Add keeps them; Insert and Erase renumber the series
 * after the edit point from their positions; PlaceByNumber keeps them but sorts by them; an index
 * outside the list appends or does nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "series/serieslist.h"

namespace
{

// A series with the given name and number, true value 0, time and quantity 1, and no calc block.
std::unique_ptr<Series> NewSeries(const wxString& name, int number)
{
    return std::make_unique<Series>(name, 0.0, number, 1, 1, "");
}

// The list numbered 1 to count, named "s1", "s2" and so on.
SeriesList NumberedList(int count)
{
    SeriesList list;
    for (int number = 1; number <= count; ++number)
        list.Add(NewSeries(wxString::Format("s%d", number), number));
    return list;
}

std::vector<int> Numbers(const SeriesList& list)
{
    std::vector<int> numbers;
    for (const auto& series : list.series)
        numbers.push_back(series->GetNumber());
    return numbers;
}

std::vector<wxString> Names(const SeriesList& list)
{
    std::vector<wxString> names;
    for (const auto& series : list.series)
        names.push_back(series->GetName());
    return names;
}

TEST(SeriesList, StartsEmptyAndUnmodified)
{
    const SeriesList list;
    EXPECT_TRUE(list.series.empty());
    EXPECT_FALSE(list.modified);
}

TEST(SeriesList, GetSeriesGivesNullOutsideTheList)
{
    SeriesList list;
    for (int index : {0, 3, -1})
        EXPECT_EQ(list.GetSeries(index), nullptr) << index;

    list = NumberedList(2);
    EXPECT_EQ(list.GetSeries(1)->GetName(), "s2");
    EXPECT_EQ(list.GetSeries(2), nullptr);
    EXPECT_EQ(list.GetSeries(-1), nullptr);
}

TEST(SeriesList, AddKeepsTheNumbersGiven)
{
    SeriesList list;
    list.Add(NewSeries("a", 7));
    list.Add(NewSeries("b", 3));
    EXPECT_EQ(Numbers(list), (std::vector<int>{7, 3}));
}

TEST(SeriesList, InsertRenumbersOnlyTheFollowers)
{
    SeriesList list = NumberedList(3);
    // Inserting at index 1 puts the series before s2. The series after it shift and take their new
    // position plus one as their number, giving 3 and 4.
    list.Insert(NewSeries("new", 2), 1);
    EXPECT_EQ(Names(list), (std::vector<wxString>{"s1", "new", "s2", "s3"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3, 4}));

    // The inserted series keeps its caller's number even when it is not its position.
    list.Insert(NewSeries("front", 9), 0);
    // The series after the front move to numbers 2 to 5; the front keeps 9.
    EXPECT_EQ(Numbers(list), (std::vector<int>{9, 2, 3, 4, 5}));
}

// The numbers of a foreign file, none of them a position: the list takes them in their order,
// equal ones as placed, keeps every number, and placing it again in its own order changes
// nothing, as a save and the next read do.
TEST(SeriesList, PlaceByNumberOrdersByNumberAndPlacingThatOrderAgainKeepsIt)
{
    // Each series lands after every earlier one whose number is not greater than its own, so equal
    // numbers keep their arrival order. Here a and b, both 2, land at 0 and 1; d (−4) goes to the
    // front; f (0) goes between d and a.
    const std::vector<std::pair<const char*, int>> placed = {
        {"a", 2}, {"b", 2}, {"c", 7}, {"d", -4}, {"e", 2147483647}, {"f", 0}};
    SeriesList list;
    std::vector<int> positions;
    for (const auto& [name, number] : placed)
        positions.push_back(list.PlaceByNumber(NewSeries(name, number)));
    // The returned index is the position at the moment of placing, so later placements can shift
    // an earlier series further back.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 0, 4, 1}));
    EXPECT_EQ(Names(list), (std::vector<wxString>{"d", "f", "a", "b", "c", "e"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{-4, 0, 2, 2, 7, 2147483647}));

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SeriesList again;
        for (const auto& series : list.series)
            again.PlaceByNumber(NewSeries(series->GetName(), series->GetNumber()));
        EXPECT_EQ(Names(again), Names(list));
        list = std::move(again);
    }
}

TEST(SeriesList, InsertOutsideTheListAppendsWithoutRenumbering)
{
    struct Case
    {
        int count;
        int index;
    };
    // An index equal to the count, one past it, or a negative one appends the series with its own
    // number 42 and leaves the others' numbers unchanged.
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{0, 5}, Case{2, 7}, Case{2, -1}})
    {
        SeriesList list = NumberedList(c.count);
        list.Insert(NewSeries("new", 42), c.index);
        std::vector<int> expected = Numbers(NumberedList(c.count));
        expected.push_back(42);
        EXPECT_EQ(Numbers(list), expected) << c.count << " " << c.index;
        EXPECT_EQ(list.series.back()->GetName(), "new");
    }
}

TEST(SeriesList, EraseClosesTheGapAndRenumbers)
{
    SeriesList list = NumberedList(3);
    list.Erase(1);
    EXPECT_EQ(Names(list), (std::vector<wxString>{"s1", "s3"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2}));

    list.Erase(0);
    EXPECT_EQ(Names(list), (std::vector<wxString>{"s3"}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1}));
}

TEST(SeriesList, EraseOutsideTheListDoesNothing)
{
    for (int index : {3, 4, -1})
    {
        SeriesList list = NumberedList(3);
        // Giving the last series number 8 shows that an erase outside the list renumbers nothing.
        list.series[2]->SetNumber(8);
        list.Erase(index);
        EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 8})) << index;
    }
    SeriesList empty;
    empty.Erase(0);
    EXPECT_TRUE(empty.series.empty());
}

TEST(SeriesList, ClearLeavesTheModifiedFlag)
{
    // Clear empties the list but leaves modified as it was, true or false.
    for (bool modified : {true, false})
    {
        SeriesList list = NumberedList(2);
        list.modified = modified;
        list.Clear();
        EXPECT_TRUE(list.series.empty());
        EXPECT_EQ(list.modified, modified);
    }
}

TEST(DynParamsSettings, FreshSettingsDoNothingToThePoint)
{
    // The defaults are read through a fresh Series, so they are the settings every new series
    // starts with.
    const DynParamsSettings settings = Series("s", 0.0, 1, 1, 1, "").GetDynParamsSettings();
    EXPECT_FALSE(settings.setParams);
    EXPECT_FALSE(settings.rollbackParams);
    EXPECT_FALSE(settings.setAlgorithm);
    EXPECT_FALSE(settings.rollbackAlgorithm);
    EXPECT_TRUE(settings.paramNumbers.empty());
    EXPECT_TRUE(settings.values.empty());
    EXPECT_EQ(settings.algorithm, -1);
}

TEST(DynParamsSettings, GetValueGivesTheTextAtAnIndexOrNothing)
{
    // An index outside values, negative included, gives an empty text rather than failing.
    DynParamsSettings settings;
    settings.values = {"1.5", "abc"};
    EXPECT_EQ(settings.GetValue(0), "1.5");
    EXPECT_EQ(settings.GetValue(1), "abc");
    EXPECT_EQ(settings.GetValue(2), "");
    EXPECT_EQ(settings.GetValue(-1), "");
}

TEST(DynParamsSettings, CopiesOutOfASeriesChangeItOnlyWhenSetBack)
{
    Series series("s", 0.0, 1, 1, 1, "");
    // GetDynParamsSettings hands out a copy: edits change the series only through
    // SetDynParamsSettings, and editing the copy after that leaves the stored values alone.
    DynParamsSettings settings = series.GetDynParamsSettings();
    settings.setParams = true;
    settings.rollbackAlgorithm = true;
    settings.paramNumbers = {113, 115};
    settings.values = {"1", "2.5"};
    settings.algorithm = 2;
    EXPECT_FALSE(series.GetDynParamsSettings().setParams);
    EXPECT_TRUE(series.GetDynParamsSettings().values.empty());

    series.SetDynParamsSettings(settings);
    settings.values[0] = "changed";
    const DynParamsSettings stored = series.GetDynParamsSettings();
    EXPECT_TRUE(stored.setParams);
    EXPECT_FALSE(stored.rollbackParams);
    EXPECT_FALSE(stored.setAlgorithm);
    EXPECT_TRUE(stored.rollbackAlgorithm);
    // paramNumbers holds uint8_t, so each parameter number is in 0–255.
    EXPECT_EQ(stored.paramNumbers, (std::vector<std::uint8_t>{113, 115}));
    EXPECT_EQ(stored.values, (std::vector<wxString>{"1", "2.5"}));
    EXPECT_EQ(stored.algorithm, 2);
}

} // namespace
