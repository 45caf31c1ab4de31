#pragma once

// For files that speak to the display themselves: the X headers' macros clash with others.
#include <X11/Xlib.h>

// While it lives, X errors are ignored: a window asked about can be gone by then. The error
// handler is the whole process', and the toolkit's own ends the process at any error, also one of
// another connection. The end waits for the display's answers first, so that their errors come
// while they are still ignored.
class XErrorsIgnored
{
public:
    explicit XErrorsIgnored(Display* display);
    ~XErrorsIgnored();
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    Display* display;
    XErrorHandler former;
};
