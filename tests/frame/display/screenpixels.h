#pragma once

#include <vector>

class wxWindow;

// The pixels of a window's area as the display shows them now, row by row: read through the
// toolkit's own connection, so the server has carried out everything the toolkit drew before.
std::vector<unsigned long> ScreenPixels(const wxWindow& window);

// The sum of the red, green and blue parts of a pixel (0 to 765).
int Brightness(unsigned long pixel);
