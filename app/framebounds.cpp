#include "app/framebounds.h"

#include <algorithm>

#include "app/settings/appsettings.h"

namespace
{

int ClampInto(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

wxRect StartFrameBounds(const wxRect& ownBounds, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const wxRect& workArea)
{
    wxRect bounds = ownBounds;
    if (width != AppSettings::NotSetSize && height != AppSettings::NotSetSize && width > 0 &&
        height > 0)
        bounds.SetSize(wxSize(width, height));
    if (x != AppSettings::NotSetPosition && y != AppSettings::NotSetPosition)
        bounds.SetPosition(wxPoint(x, y));
    bounds.width = std::min(bounds.width, workArea.width);
    bounds.height = std::min(bounds.height, workArea.height);
    bounds.x = ClampInto(bounds.x, bounds.width, workArea.x, workArea.width);
    bounds.y = ClampInto(bounds.y, bounds.height, workArea.y, workArea.height);
    return bounds;
}
