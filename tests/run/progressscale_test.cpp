#include "app/run/progressscale.h"

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

namespace
{

constexpr std::int64_t Longest = INT_MAX;

TEST(ProgressScale, ARunWithinTheIntRangeCountsItsSamplesAsThey)
{
    // The last sample fills the range: a run of one sample stands at its end when it is over.
    for (std::int64_t total : {std::int64_t{1}, std::int64_t{2}, std::int64_t{7200}, Longest})
    {
        const ProgressScale scale(total);
        EXPECT_EQ(scale.GetRange(), total) << total;
        for (std::int64_t samples : {std::int64_t{0}, total / 2, total - 1, total})
            EXPECT_EQ(scale.Value(samples), samples) << total;
    }
    // A run of no samples, a quantity below 0 among them, still gives the window a range.
    for (std::int64_t none : {std::int64_t{0}, std::int64_t{-5}})
    {
        EXPECT_EQ(ProgressScale(none).GetRange(), 1);
        EXPECT_EQ(ProgressScale(none).Value(0), 0);
    }
}

TEST(ProgressScale, ALongerRunKeepsItsShareOfWorkDoneWithinTheRange)
{
    for (std::int64_t total : {Longest + 1, Longest * 2, Longest * 3 - 1, std::int64_t{1} << 40,
                               Longest * Longest})
    {
        const ProgressScale scale(total);
        const double range = scale.GetRange();
        ASSERT_GT(scale.GetRange(), 1) << total;
        EXPECT_EQ(scale.Value(0), 0) << total;
        // Only the last sample reaches the end of the range.
        EXPECT_EQ(scale.Value(total), scale.GetRange()) << total;
        EXPECT_EQ(scale.Value(total + 1), scale.GetRange()) << total;
        EXPECT_EQ(scale.Value(total - 1), scale.GetRange() - 1) << total;
        int previous = 0;
        for (std::int64_t samples : {total / 1000, total / 3, total / 2, total - 1})
        {
            const int value = scale.Value(samples);
            EXPECT_GE(value, previous) << total;
            previous = value;
            // The estimate of the time left is the elapsed time over this share.
            EXPECT_NEAR(value / range, static_cast<double>(samples) / total, 2 / range)
                << total << " " << samples;
        }
    }
}

} // namespace
