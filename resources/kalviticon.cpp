/*
 * Builds the window icon from XPM image data compiled into the program.
 */
#include "resources/kalviticon.h"

#include "resources/kalvit.xpm"

wxIcon LoadKalvitIcon()
{
    return wxIcon(aKalvit_xpm);
}
