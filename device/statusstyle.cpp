#include "device/statusstyle.h"

#include <wx/gdicmn.h>

StatusStyle::StatusStyle(int severity)
    : severity(severity), colour(*wxGREEN), contrastColour(*wxBLACK), severe(false)
{
    switch (severity)
    {
    case 0:
        contrastColour = *wxWHITE;
        break;
    case 1:
        colour = wxColour(255, 250, 0);
        break;
    case 2:
        colour = *wxRED;
        contrastColour = *wxWHITE;
        severe = true;
        break;
    default:
        break;
    }
}

const StatusStyle& StatusStyle::Default()
{
    static const StatusStyle style(-1);
    return style;
}
