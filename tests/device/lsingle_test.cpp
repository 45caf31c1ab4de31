/*
 * Checks the 16-bit number format in the low half of a word. Bits 0 to 9 hold a mantissa up to
 * 1023, and bits 10 to 15 hold a signed exponent biased by 2. So 0x0896 is 150 x 10^0 and 0xFFE8
 * is 1000 x 10^-3. Zero, negatives, NaN and minus infinity pack as 0, and extreme values clamp to
 * 999 x 10^29 or 999 x 10^-33.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "device/lsingle.h"

using delvo_nexil::PackLSingle;
using delvo_nexil::UnpackLSingle;

namespace
{

struct PackCase
{
    float value;
    std::uint32_t code;
};

void PrintTo(const PackCase& c, std::ostream* out)
{
    *out << c.value << " packs as " << std::hex << c.code;
}

class PackLSingleCodes : public testing::TestWithParam<PackCase>
{
};

TEST_P(PackLSingleCodes, PacksIntoTheLowHalfAndKeepsTheUpperHalf)
{
    const PackCase& c = GetParam();
    // The upper half 0xA5C3 must survive, and an all-ones low half shows every bit the packing
    // clears.
    std::uint32_t word = 0xA5C3FFFFu;
    PackLSingle(c.value, word);
    EXPECT_EQ(word, 0xA5C30000u | c.code) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PackLSingleCodes,
    testing::Values(PackCase{1.0f, 0xFFE8}, PackCase{102.3f, 0x07FF}, PackCase{1000.0f, 0x0BE8},
                    PackCase{12345.678f, 0x107B}, PackCase{150.0f, 0x0896},
                    PackCase{0.0015f, 0xF496}, PackCase{3e38f, 0x7FE7}, PackCase{1e-35f, 0x87E7},
                    PackCase{0.0f, 0}, PackCase{-5.0f, 0},
                    PackCase{std::numeric_limits<float>::quiet_NaN(), 0},
                    PackCase{-std::numeric_limits<float>::infinity(), 0},
                    PackCase{std::numeric_limits<float>::infinity(), 0x7FE7},
                    // A mantissa that would round to 1024 stays at its exponent as 1023.
                    PackCase{1023.7f, 0x0BFF}, PackCase{1023.5f, 0x0BFF}, PackCase{1024.0f, 0x0BFF},
                    PackCase{102.39f, 0x07FF}, PackCase{102.36f, 0x07FF}, PackCase{1023.0f, 0x0BFF},
                    PackCase{1023.4f, 0x0BFF}));

TEST(LSingle, AMantissaThatWouldRoundTo1024Is1023AtEveryDecade)
{
    // From 1.0238e-30 to 1.0238e31: every exponent from -31 to 30 that the clamp leaves.
    for (int power = -33; power <= 28; ++power)
    {
        const double decade = std::pow(10.0, power);
        const auto x = static_cast<float>(1023.8 * decade);
        std::uint32_t word = 0;
        PackLSingle(x, word);
        // The exponent code is power plus 2 in six bits, so power -33 gives -31, stored as 33.
        const std::uint32_t exponent = static_cast<std::uint32_t>(power + 2) & 63;
        EXPECT_EQ(word, exponent << 10 | 1023) << x;
        // The nearest packed value: the next decade up holds 1020 x 10^power at best.
        EXPECT_NEAR(UnpackLSingle(word) / decade, 1023.0, 1e-3) << x;
        // Negative numbers still pack as 0, whatever their magnitude.
        word = 0xFFFF;
        PackLSingle(-x, word);
        EXPECT_EQ(word, 0u) << -x;
    }
}

TEST(LSingle, UnpacksTheNumberOfTheLowHalfOnly)
{
    // The upper half 0xFFFF is ignored, leaving 0xFFE8, which is 1000 x 10^-3.
    EXPECT_FLOAT_EQ(UnpackLSingle(0xFFFFFFE8u), 1.0f);
    EXPECT_FLOAT_EQ(UnpackLSingle(0x0896), 150.0f);
    EXPECT_FLOAT_EQ(UnpackLSingle(0xF496), 0.0015f);
    EXPECT_FLOAT_EQ(UnpackLSingle(0x107B), 12300.0f);
    EXPECT_FLOAT_EQ(UnpackLSingle(0x7FE7), 9.99e31f);
    EXPECT_FLOAT_EQ(UnpackLSingle(0x87E7), 9.99e-31f);
    EXPECT_EQ(UnpackLSingle(0), 0.0f);
}

TEST(LSingle, PackingWhatWasUnpackedGivesTheSameCode)
{
    // Each code already holds the largest mantissa for its value, so unpacking and repacking must
    // reproduce it bit for bit.
    for (const std::uint32_t code : {0xFFE8u, 0x07FFu, 0x0BE8u, 0x107Bu, 0xF496u, 0x7FE7u, 0x87E7u})
    {
        std::uint32_t word = 0;
        PackLSingle(UnpackLSingle(code), word);
        EXPECT_EQ(word, code) << std::hex << code;
    }
}

} // namespace
