/*
 * Reads screen areas from the root window, row by row, over the toolkit's own connection or over
 * one opened and closed per call; Brightness sums a pixel's three 8-bit channels.
 */
#include "tests/frame/display/screenpixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/utils.h>
#include <wx/window.h>

namespace
{

std::vector<unsigned long> PixelsOf(Display* display, const wxRect& rect)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width,
                              rect.height, AllPlanes, ZPixmap);
    // When the server gives no image, the result is an empty vector.
    if (!image)
        return pixels;
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

} // namespace

std::vector<unsigned long> ScreenPixels(const wxWindow& window)
{
    return PixelsOf(wxGetX11Display(), window.GetScreenRect());
}

std::vector<unsigned long> ScreenAreaPixels(const wxRect& area)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    std::vector<unsigned long> pixels = PixelsOf(display, area);
    XCloseDisplay(display);
    return pixels;
}

int Brightness(unsigned long pixel)
{
    // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0xFF8000 gives 255
    // + 128 + 0 = 383.
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
}
