/*
 * Checks the colours and severity that StatusStyle gives each severity level. Also covers how
 * StatusBits looks up text and style per bit, caps its count at sixteen, copies, and loads its
 * built-in table of eleven bits whose severities follow DefaultStatusSeverity.
 */
#include <gtest/gtest.h>

#include "device/statusbits.h"

namespace
{

struct StyleCase
{
    int severity;
    IndicatorColour colour;
    IndicatorColour contrast;
    bool severe;
};

TEST(StatusStyle, ColoursBySeverity)
{
    // Severities 0, 1 and 2 get green, yellow and red, each with its own contrast colour. Values
    // outside that range, such as -1 and 7, fall back to green on black, and only severity 2
    // counts as severe.
    const StyleCase cases[] = {
        {0, IndicatorColour{0, 255, 0}, IndicatorColour{255, 255, 255}, false},
        {1, IndicatorColour{255, 250, 0}, IndicatorColour{0, 0, 0}, false},
        {2, IndicatorColour{255, 0, 0}, IndicatorColour{255, 255, 255}, true},
        {-1, IndicatorColour{0, 255, 0}, IndicatorColour{0, 0, 0}, false},
        {7, IndicatorColour{0, 255, 0}, IndicatorColour{0, 0, 0}, false},
    };
    for (const StyleCase& c : cases)
    {
        const StatusStyle style(c.severity);
        EXPECT_EQ(style.GetSeverity(), c.severity);
        EXPECT_EQ(style.GetColour(), c.colour) << c.severity;
        EXPECT_EQ(style.GetContrastColour(), c.contrast) << c.severity;
        EXPECT_EQ(style.IsSevere(), c.severe) << c.severity;
    }
}

TEST(StatusBits, BitsWithoutAnEntryGiveNoTextAndTheDefaultStyle)
{
    const StatusBits empty;
    EXPECT_EQ(empty.GetBitCount(), 0);
    EXPECT_EQ(empty.GetText(1), "");
    const StatusStyle& style = empty.GetStyle(1);
    EXPECT_EQ(style.GetSeverity(), -1);
    EXPECT_EQ(style.GetColour(), (IndicatorColour{0, 255, 0}));
    EXPECT_EQ(style.GetContrastColour(), (IndicatorColour{0, 0, 0}));
    EXPECT_FALSE(style.IsSevere());
}

TEST(StatusBits, KeepsEveryEntryButCountsAtMostSixteen)
{
    std::map<int, StatusBitInfo> entries;
    // Severity is bit % 3, so bit 20 gets 2, as checked below.
    for (int bit = 1; bit <= 20; ++bit)
        entries[bit] = StatusBitInfo(wxString::Format("bit %d", bit), bit % 3);
    const StatusBits bits(entries);
    // The count stops at 16, while entries 17 to 20 can still be looked up.
    EXPECT_EQ(bits.GetBitCount(), 16);
    EXPECT_EQ(bits.GetText(17), "bit 17");
    EXPECT_EQ(bits.GetText(20), "bit 20");
    EXPECT_EQ(bits.GetStyle(20).GetSeverity(), 2);
    EXPECT_EQ(bits.GetText(21), "");

    StatusBits copy;
    copy = bits;
    EXPECT_EQ(copy.GetBitCount(), 16);
    EXPECT_EQ(copy.GetText(5), "bit 5");

    // The entry for bit 2 is default built and so has severity -1. The count is 3, the number of
    // entries, not the highest bit number, which is 9.
    const StatusBits three({{1, StatusBitInfo("a", 0)}, {2, {}}, {9, StatusBitInfo("c", 2)}});
    EXPECT_EQ(three.GetBitCount(), 3);
    EXPECT_EQ(three.GetStyle(2).GetSeverity(), -1);
}

TEST(StatusBits, BuiltInTableHasElevenBits)
{
    // The entry for bit 14 must be gone after MakeDefault; the checks of bits 12 to 16 show that.
    StatusBits bits({{14, StatusBitInfo("left over", 2)}});
    bits.MakeDefault();
    EXPECT_EQ(bits.GetBitCount(), 11);
    EXPECT_EQ(bits.GetText(1), "Shortcut circuit");
    EXPECT_EQ(bits.GetText(7), "Preliminary threshold is exceeded");
    EXPECT_EQ(bits.GetText(10), "Block isn't ready");
    EXPECT_EQ(bits.GetText(11), "Params have been changed");
    for (int bit = 1; bit <= 11; ++bit)
        EXPECT_EQ(bits.GetStyle(bit).GetSeverity(), DefaultStatusSeverity(bit)) << bit;
    for (int bit = 12; bit <= 16; ++bit)
    {
        EXPECT_EQ(bits.GetText(bit), "") << bit;
        EXPECT_EQ(bits.GetStyle(bit).GetSeverity(), -1) << bit;
    }
}

TEST(StatusBits, DefaultSeverityByBit)
{
    // Bits 1 and 5 give 1, bits 6 and 9 give 2, and bits 10 and 16 give 0.
    const std::pair<int, int> cases[] = {{1, 1}, {5, 1}, {6, 2}, {9, 2}, {10, 0}, {16, 0}};
    for (const auto& [bit, severity] : cases)
        EXPECT_EQ(DefaultStatusSeverity(bit), severity) << bit;
}

} // namespace
