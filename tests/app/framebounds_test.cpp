/*
 * Checks StartFrameBounds, which takes the frame's own bounds, a stored place and size, and the
 * work area, and returns the bounds the frame starts with. Each row of a table is run against the
 * same own bounds and work area, and a failure is reported under the row's name.
 */
#include "app/framebounds.h"

#include <gtest/gtest.h>

#include "app/settings/appsettings.h"

namespace
{

// Marks a place or size that was never stored; these rows expect the frame's own bounds for the
// unset part.
constexpr std::int32_t NoPlace = AppSettings::NotSetPosition;
constexpr std::int32_t NoSize = AppSettings::NotSetSize;

// One stored place and size, with the bounds the start must give for them.
struct BoundsCase
{
    const char* what;
    std::int32_t x, y, width, height;
    wxRect expected;
};

TEST(StartFrameBounds, StoredPlacesAreKeptWhileTheFrameCanBeReached)
{
    // A 1280 x 1000 work area below a 24-pixel panel; the frame's own bounds centre it. A frame
    // can be reached with its top 48 pixels and a quarter of its width (200 of 800) in the area.
    const wxRect workArea(0, 24, 1280, 1000);
    // Centred in the work area: x = (1280 - 1100) / 2 = 90 and y = 24 + (1000 - 650) / 2 = 199.
    const wxRect own(90, 199, 1100, 650);
    // Example: at x = 1081, only 1280 - 1081 = 199 pixels of the width are in the area, fewer than
    // 200, so x becomes 1280 - 800 = 480. At y = 977, the 48-pixel top reaches 1025, past the
    // area's bottom at 1024, so y becomes 1024 - 600 = 424.
    const BoundsCase cases[] = {
        {"nothing stored", NoPlace, NoPlace, NoSize, NoSize, own},
        {"stored and fitting", 10, 40, 800, 600, wxRect(10, 40, 800, 600)},
        {"the largest size", 2147483647, 2147483647, 2147483647, 2147483647,
         wxRect(0, 24, 1280, 1000)},
        {"the smallest place", -2147483647 - 1, -2147483647 - 1, 800, 600, wxRect(0, 24, 800, 600)},
        {"off to the right and below", 5000, 3000, 800, 600, wxRect(480, 424, 800, 600)},
        {"off to the left and above", -900, -700, 800, 600, wxRect(0, 24, 800, 600)},
        {"91 % on the screen", 200, 150, 1100, 650, wxRect(200, 150, 1100, 650)},
        {"partly outside below and right", 1000, 900, 800, 600, wxRect(1000, 900, 800, 600)},
        {"a quarter at the right edge", 1080, 40, 800, 600, wxRect(1080, 40, 800, 600)},
        {"less than a quarter at the right", 1081, 40, 800, 600, wxRect(480, 40, 800, 600)},
        {"a quarter at the left edge", -600, 40, 800, 600, wxRect(-600, 40, 800, 600)},
        {"less than a quarter at the left", -601, 40, 800, 600, wxRect(0, 40, 800, 600)},
        {"the title bar at the bottom", 10, 976, 800, 600, wxRect(10, 976, 800, 600)},
        {"the title bar past the bottom", 10, 977, 800, 600, wxRect(10, 424, 800, 600)},
        {"the title bar under the panel", 10, 23, 800, 600, wxRect(10, 24, 800, 600)},
        {"a frame lower than a title bar", 10, 1014, 800, 10, wxRect(10, 1014, 800, 10)},
        {"a size that is no size", 10, 40, 0, -5, wxRect(10, 40, 1100, 650)},
        {"a size without a place", NoPlace, NoPlace, 1280, 1200, wxRect(0, 24, 1280, 1000)},
        {"a place without a size", -50, 40, NoSize, NoSize, wxRect(-50, 40, 1100, 650)},
    };
    // EXPECT lets every row run, even after one fails.
    for (const BoundsCase& c : cases)
        EXPECT_EQ(StartFrameBounds(own, c.x, c.y, c.width, c.height, workArea), c.expected)
            << c.what;
}

} // namespace
