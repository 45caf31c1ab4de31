#include "tests/app/frameplace.h"

// Kept apart: the X headers define macros that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/windowtest/xerrorsignored.h"

namespace
{

// Left and top of _NET_FRAME_EXTENTS (left, right, top, bottom), 0 when the window has none.
void FrameExtents(Display* display, Window window, long& left, long& top)
{
    left = top = 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4)
    {
        const auto* values = reinterpret_cast<const long*>(data);
        left = values[0];
        top = values[2];
    }
    if (data)
        XFree(data);
}

} // namespace

bool FramePlace(unsigned long window, int& x, int& y, const std::string& name)
{
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display)
        return false;
    bool found = false;
    long left = 0;
    long top = 0;
    {
        // A window that vanishes meanwhile gives an X error, which would end the test program.
        const XErrorsIgnored ignored(display);
        Window child = None;
        found = XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                      &child) != 0;
        if (found)
            FrameExtents(display, window, left, top);
    }
    XCloseDisplay(display);
    x -= static_cast<int>(left);
    y -= static_cast<int>(top);
    return found;
}
