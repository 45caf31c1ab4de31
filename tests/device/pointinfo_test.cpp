/*
 * Tests the PointInfo record. A new record and a record after Clear hold the same cleared values,
 * which ExpectCleared checks. SetWordList copies only the first count words. A copy shares no
 * parameter, raw byte or status-bit storage with its source.
 */
#include <gtest/gtest.h>

#include "device/pointinfo.h"

using namespace delvo_nexil;

namespace
{

void ExpectCleared(const PointInfo& info)
{
    // Cleared raw fields are not zero-filled: each of raw12, raw13 and raw31 holds this eight-byte
    // pattern.
    const std::uint8_t defaultRaw[8] = {0x50, 0x01, 0x01, 0, 0, 0, 0, 0};
    EXPECT_EQ(info.algorithm, -1);
    EXPECT_TRUE(info.text27.empty());
    EXPECT_TRUE(info.unitText.empty());
    EXPECT_TRUE(info.text18.empty());
    EXPECT_TRUE(info.version.empty());
    EXPECT_TRUE(info.text11.empty());
    EXPECT_EQ(info.byte28, 0xFF);
    EXPECT_EQ(info.byte14, 0xFF);
    EXPECT_TRUE(info.params.empty());
    EXPECT_EQ(info.address, (Address{255, 255, 255}));
    EXPECT_TRUE(std::equal(defaultRaw, defaultRaw + 8, info.raw12));
    EXPECT_TRUE(std::equal(defaultRaw, defaultRaw + 8, info.raw13));
    EXPECT_TRUE(std::equal(defaultRaw, defaultRaw + 8, info.raw31));
    EXPECT_EQ(info.word6, 0x00FF);
    // words7 clears to a one-element list, not an empty one, so a cleared record differs from one
    // after SetWordList(words, 0).
    EXPECT_EQ(info.words7, std::vector<std::uint16_t>{0x00FF});
    // A cleared status table has no bits, and the text of an absent bit is an empty string rather
    // than an error.
    EXPECT_EQ(info.statusBits.GetBitCount(), 0);
    EXPECT_EQ(info.statusBits.GetText(1), "");
}

TEST(PointInfo, NewAndClearedRecordsHoldTheClearedValues)
{
    ExpectCleared(PointInfo());

    // Every field is moved away from its cleared value first, so ExpectCleared fails for any field
    // that Clear leaves alone.
    PointInfo info;
    info.algorithm = 3;
    info.text27 = info.unitText = info.text18 = info.text11 = "x";
    info.SetVersion("1.0");
    info.byte28 = info.byte14 = 1;
    info.params.emplace_back(113, TypeFloat, "p", 1.0f);
    info.address = Address{1, 2, 3};
    info.raw12[0] = info.raw13[7] = info.raw31[3] = 9;
    // MakeDefault fills the built-in table, which has 11 bits as CopiesAreIndependent shows.
    info.statusBits.MakeDefault();
    info.word6 = 0x1234;
    info.words7 = {1, 2, 3};
    info.Clear();
    ExpectCleared(info);
}

TEST(PointInfo, WordListTakesTheFirstCountWords)
{
    PointInfo info;
    const std::uint16_t words[] = {1, 2, 3, 4};
    info.SetWordList(words, 3);
    EXPECT_EQ(info.words7, (std::vector<std::uint16_t>{1, 2, 3}));
    // A count of zero empties the list instead of keeping the cleared one-word value.
    info.SetWordList(words, 0);
    EXPECT_TRUE(info.words7.empty());
}

TEST(PointInfo, CopiesAreIndependent)
{
    PointInfo info;
    info.params.emplace_back(113, TypeFloat, "p", 1.0f);
    info.statusBits.MakeDefault();
    info.raw12[1] = 7;
    // The copy is then changed through a parameter value, a raw array element and the status
    // table. The original must still hold 1.0f, 7 and 11 bits, so none of the three may be shared.
    PointInfo copy = info;
    copy.params[0].SetValueFromString("2");
    copy.raw12[1] = 8;
    copy.statusBits = StatusBits();
    EXPECT_EQ(boost::any_cast<float>(info.params[0].GetValue()), 1.0f);
    EXPECT_EQ(info.raw12[1], 7);
    EXPECT_EQ(info.GetStatusBits().GetBitCount(), 11);
}

} // namespace
