/*
 * Derives a status bit's indicator colours from its severity, starting from green on black;
 * severity 2 alone is marked severe.
 */
#include "device/statusstyle.h"

namespace
{

// The toolkit's stock colours of these names.
constexpr IndicatorColour Green{0, 255, 0};
constexpr IndicatorColour Red{255, 0, 0};
constexpr IndicatorColour White{255, 255, 255};
constexpr IndicatorColour Black{0, 0, 0};

} // namespace

StatusStyle::StatusStyle(int severity)
    : severity(severity), colour(Green), contrastColour(Black), severe(false)
{
    switch (severity)
    {
    case 0:
        contrastColour = White;
        break;
    case 1:
        colour = IndicatorColour{255, 250, 0};
        break;
    case 2:
        colour = Red;
        contrastColour = White;
        severe = true;
        break;
    // Any other severity, such as the default style's -1, keeps green on black.
    default:
        break;
    }
}

const StatusStyle& StatusStyle::Default()
{
    static const StatusStyle style(-1);
    return style;
}
