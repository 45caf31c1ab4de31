#include "app/dialogs/wxreleaseprogress.h"

#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

namespace
{

// A run's dialog reaches its end at the last sample, yet stays up for the rollback that follows:
// neither hidden nor waiting to be closed (a modal wait would fail the test as an unexpected
// dialog).
TEST(WxReleaseProgress, TheLastSampleFillsTheBarAndTheDialogStaysUp)
{
    constexpr std::int64_t Longest = INT_MAX;
    for (std::int64_t total : {std::int64_t{1}, std::int64_t{2}, std::int64_t{7}, Longest * 3 - 1})
    {
        const ProgressScale scale(total);
        wxProgressDialog dialog("Run", "Wait", scale.GetRange(), nullptr,
                                WxReleaseProgress::DialogStyle);
        WxReleaseProgress progress(dialog, scale, [] { return false; });

        EXPECT_TRUE(progress.Update(total - 1, wxString())) << total;
        EXPECT_LT(dialog.GetValue(), dialog.GetRange()) << total;

        // The last sample, then the completed measure's message.
        EXPECT_TRUE(progress.Update(total, wxString())) << total;
        EXPECT_TRUE(progress.Update(total, "Measure 1 has been completed.")) << total;
        EXPECT_EQ(dialog.GetValue(), dialog.GetRange()) << total;
        EXPECT_EQ(dialog.GetMessage(), "Measure 1 has been completed.") << total;
        EXPECT_TRUE(dialog.IsShown()) << total;
        EXPECT_FALSE(dialog.WasCancelled()) << total;
    }
}

} // namespace
