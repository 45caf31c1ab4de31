/*
 * Computes the progress dialog's screen position from the tab, the status indicators and the work
 * area, clamping each axis into the work area.
 */
#include "app/frame/progressplacement.h"

#include <algorithm>

namespace
{

// Room left between the dialog and the indicators.
constexpr int Gap = 4;

int ClampInto(int start, int length, int areaStart, int areaLength)
{
    // Example: start 900, length 200 and an area of 0 with length 1024 give min(900, 824) = 824; a
    // dialog longer than the area gets areaStart.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

wxPoint ProgressDialogPosition(const wxSize& dialog, const wxRect& tab, const wxRect& indicators,
                               const wxRect& workArea)
{
    const int width = dialog.GetWidth();
    const int height = dialog.GetHeight();
    const int x = ClampInto(tab.x + (tab.width - width) / 2, width, workArea.x, workArea.width);
    const int above = indicators.GetTop() - Gap - height;
    // GetBottom is the last pixel row inside the indicators, so below starts one past it, plus the
    // gap.
    const int below = indicators.GetBottom() + 1 + Gap;
    int y = workArea.GetTop();
    if (above >= workArea.GetTop())
        y = above;
    else if (below + height <= workArea.GetBottom() + 1)
        y = below;
    return wxPoint(x, ClampInto(y, height, workArea.y, workArea.height));
}
