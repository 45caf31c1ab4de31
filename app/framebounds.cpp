/*
 * Works out the main frame's starting rectangle from the stored settings and the work area.
 * StartFrameBounds applies the stored size and place, caps the size to the work area, keeps a
 * stored place that CanBeReached accepts, and otherwise moves the frame wholly inside with
 * ClampInto.
 */
#include "app/framebounds.h"

#include <algorithm>

#include "app/settings/appsettings.h"

namespace
{

int ClampInto(int start, int length, int areaStart, int areaLength)
{
    // The lower bound wins, so a frame as long as the area starts at the area's start. Example:
    // start 1900, length 400, area 0..1920 gives min(1900, 1520) = 1520.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// Computed in 64 bits: a stored place may lie anywhere in the range of its type.
bool CanBeReached(const wxRect& bounds, const wxRect& workArea)
{
    const std::int64_t left = std::max<std::int64_t>(bounds.x, workArea.x);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{bounds.x} + bounds.width,
                                                      std::int64_t{workArea.x} + workArea.width);
    // A frame lower than the title bar needs only its whole height inside.
    const int titleBar = std::min(ReachableTitleBarHeight, bounds.height);
    const bool titleBarIn =
        bounds.y >= workArea.y &&
        std::int64_t{bounds.y} + titleBar <= std::int64_t{workArea.y} + workArea.height;
    // The horizontal overlap, negative when the frame lies beside the area, times 4 must reach the
    // width: at width 800, 200 visible pixels are enough.
    return titleBarIn && 4 * (right - left) >= bounds.width;
}

} // namespace

wxRect StartFrameBounds(const wxRect& ownBounds, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const wxRect& workArea)
{
    wxRect bounds = ownBounds;
    if (width != AppSettings::NotSetSize && height != AppSettings::NotSetSize && width > 0 &&
        height > 0)
        bounds.SetSize(wxSize(width, height));
    const bool placeStored = x != AppSettings::NotSetPosition && y != AppSettings::NotSetPosition;
    if (placeStored)
        bounds.SetPosition(wxPoint(x, y));
    // Capping first means ClampInto can always fit the frame, since its length never exceeds the
    // area's.
    bounds.width = std::min(bounds.width, workArea.width);
    bounds.height = std::min(bounds.height, workArea.height);
    if (placeStored && CanBeReached(bounds, workArea))
        return bounds;
    bounds.x = ClampInto(bounds.x, bounds.width, workArea.x, workArea.width);
    bounds.y = ClampInto(bounds.y, bounds.height, workArea.y, workArea.height);
    return bounds;
}
