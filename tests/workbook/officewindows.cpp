/*
 * Opens the default X display for one query of the office's viewable top-level windows, then
 * closes it.
 */
#include "tests/workbook/officewindows.h"

#include "tests/windowtest/viewablewindows.h"

#include <X11/Xlib.h>

std::set<unsigned long> OfficeWindows(pid_t office)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    std::set<unsigned long> windows = ViewableTopWindows(display, office);
    XCloseDisplay(display);
    return windows;
}
