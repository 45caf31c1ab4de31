/*
 * Installs an X error handler that drops every error for the object's lifetime, then syncs the
 * display and restores the previous handler.
 */
#include "tests/windowtest/xerrorsignored.h"

#include <X11/Xlib.h>

namespace
{

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

XErrorsIgnored::XErrorsIgnored(Display* display)
    : display(display), former(XSetErrorHandler(IgnoreError))
{
}

XErrorsIgnored::~XErrorsIgnored()
{
    XSync(display, False);
    XSetErrorHandler(former);
}
