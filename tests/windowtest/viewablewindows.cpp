/*
 * Lists the display's viewable top-level windows, the direct children of the root window,
 * optionally only those whose _NET_WM_PID names a given process. It asks the server for the root's
 * children, then asks each for its attributes and, when filtering, its process property. X errors
 * are ignored for the whole walk, since any window may vanish between calls.
 */
#include "tests/windowtest/viewablewindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/windowtest/xerrorsignored.h"

namespace
{

// The process that the window names as its own; 0 when it names none.
pid_t ProcessOf(Display* display, Window window)
{
    // Passing True makes this return 0 when the atom was never interned, and then no window can
    // carry the property.
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    pid_t process = 0;
    if (property != 0 &&
        XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        process = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    // Xlib may allocate data even when the checks fail, so it is freed on every path.
    if (data != nullptr)
        XFree(data);
    return process;
}

} // namespace

std::set<unsigned long> ViewableTopWindows(_XDisplay* display, pid_t process)
{
    std::set<unsigned long> viewable;
    // A window listed can be gone by the time it is asked about.
    const XErrorsIgnored ignored(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        count = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable &&
            (process == 0 || ProcessOf(display, children[i]) == process))
            viewable.insert(children[i]);
    }
    if (children)
        XFree(children);
    return viewable;
}
