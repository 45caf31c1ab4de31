/*
 * Checks where ProgressDialogPosition puts a 400 x 200 dialog beside a tab's indicators inside a
 * 1280 x 1024 work area, with each case named in failure output.
 */
#include "app/frame/progressplacement.h"

#include <gtest/gtest.h>

namespace
{

struct PlacementCase
{
    const char* what;
    wxRect tab;
    wxRect indicators;
    wxPoint expected;
};

TEST(ProgressDialogPosition, TheDialogStaysClearOfTheIndicatorsInsideTheWorkArea)
{
    const wxSize dialog(400, 200);
    const wxRect workArea(0, 0, 1280, 1024);
    // Horizontally the dialog centres on the tab: (90 + 550) - 200 gives 440. A tab centred at
    // 1400 would give 1200, which is clamped to 1280 - 400 = 880.
    const PlacementCase cases[] = {
        {"room above", wxRect(90, 250, 1100, 590), wxRect(90, 490, 1100, 120), wxPoint(440, 286)},
        {"no room above", wxRect(0, 60, 1100, 590), wxRect(0, 150, 1100, 120), wxPoint(350, 274)},
        {"room on neither side", wxRect(0, 0, 1280, 1024), wxRect(0, 100, 1280, 850),
         wxPoint(440, 0)},
        {"a tab partly off the screen", wxRect(1100, 250, 600, 590), wxRect(1100, 490, 600, 120),
         wxPoint(880, 286)},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(ProgressDialogPosition(dialog, c.tab, c.indicators, workArea), c.expected)
            << c.what;
}

} // namespace
