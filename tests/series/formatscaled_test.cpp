/*
 * Checks FormatScaled against a table of values and the exact text each must give. The rows cover
 * zero and signed zero, each decimal range, and the rounding edge where a row is picked before its
 * digits are rounded. They also cover exponent form for tiny, huge and negative values, and the
 * texts for infinity and NaN.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "series/formatscaled.h"

namespace
{

struct TextCase
{
    double value;
    const char* text;
};

// Lets gtest name a failing row by its value instead of printing the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.value;
}

class FormatScaledRows : public testing::TestWithParam<TextCase>
{
};

TEST_P(FormatScaledRows, ChoosesDecimalsByMagnitude)
{
    EXPECT_EQ(FormatScaled(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatScaledRows,
    testing::Values(TextCase{0.0, "0"}, TextCase{-0.0, "0"}, TextCase{0.0001, "1.00e-004"},
                    TextCase{0.00001234, "1.23e-005"}, TextCase{0.00010001, "0.00010"},
                    TextCase{0.5, "0.50000"}, TextCase{0.999999, "1.00000"}, TextCase{1.0, "1.00"},
                    // The row is chosen before printing rounds the digits.
                    TextCase{9.999, "10.00"}, TextCase{10.0, "10.0"}, TextCase{99.99, "100.0"},
                    TextCase{100.0, "100"}, TextCase{9999999.4, "9999999"},
                    TextCase{10000000.0, "1.00e+007"}, TextCase{1.5e300, "1.50e+300"},
                    TextCase{-3.0, "-3.00e+000"}, TextCase{-0.5, "-5.00e-001"},
                    TextCase{-std::numeric_limits<double>::infinity(), "-inf"},
                    TextCase{std::numeric_limits<double>::quiet_NaN(),
                             "Something wrong with scaled! nan"}));

} // namespace
