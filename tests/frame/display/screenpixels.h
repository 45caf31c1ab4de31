#pragma once

#include <vector>

class wxRect;
class wxWindow;

// The pixels of a window's area as the display shows them now, row by row: read through the
// toolkit's own connection, so the server has carried out everything the toolkit drew before.
std::vector<unsigned long> ScreenPixels(const wxWindow& window);

// The pixels of an area of the screen, row by row, read through a connection of their own: from
// any thread, also while the toolkit's is blocked. Empty when the display cannot be opened.
std::vector<unsigned long> ScreenAreaPixels(const wxRect& area);

// The sum of the red, green and blue parts of a pixel (0 to 765).
int Brightness(unsigned long pixel);
