/*
 * Asks a window to close through the window manager's protocol message, on a display opened just
 * for this call.
 */
#include "tests/app/closerequest.h"

// Kept apart: the X headers define macros that clash with other headers.
#include <X11/Xlib.h>

bool SendCloseRequest(unsigned long window, const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XCloseDisplay syncs with the server, so the event has been sent when the function returns.
    XCloseDisplay(display);
    return true;
}
