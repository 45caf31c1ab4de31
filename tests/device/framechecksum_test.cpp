/*
 * Checks FrameChecksum against worked values. For "abc", the lone first byte 0x61 rotated left
 * five bits is 0x0C20, and XOR 0x6263 gives 0x6E43.
 */
#include <gtest/gtest.h>

#include "device/framechecksum.h"

using delvo_nexil::FrameChecksum;

TEST(FrameChecksum, FoldsBigEndianWordsWithALeadingOddByte)
{
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(FrameChecksum(abc, 3), 0x6E43u);
    EXPECT_EQ(FrameChecksum(abc, 0), 0u);
    const std::uint8_t variable[] = {24};
    EXPECT_EQ(FrameChecksum(variable, 1), 24u);
    const std::uint8_t header[] = {0xFF, 0xFF, 0xFF, 1, 1, 1, 4, 0, 0, 0};
    EXPECT_EQ(FrameChecksum(header, sizeof header), 0x8074040Fu);
}

TEST(FrameChecksum, RotatesAcrossTheWholeWord)
{
    // Seven words push the first one's bits past bit 31 and back round.
    std::uint8_t bytes[14] = {0x80, 0x01};
    // With zero bytes after it, each later word only rotates the sum, six times in all.
    std::uint32_t expected = 0x8001;
    for (int i = 1; i < 7; ++i)
        expected = (expected << 5) | (expected >> 27);
    EXPECT_EQ(FrameChecksum(bytes, sizeof bytes), expected);
}
