#pragma once

#include <array>

#include <wx/string.h>

class Series;

constexpr int SeriesColumnCount = 8;

// The mark of a flag in the series list: the square root sign when set, a dash when not.
wxString CheckMarkText(bool flag);

// The text of a series number in the list's first column ("%d"). Renumbering writes the number
// of every row, so the texts of the numbers that rows take are formatted once and kept.
wxString SeriesNumberText(int number);

// The texts of a series' row in the series list, column by column.
std::array<wxString, SeriesColumnCount> SeriesRowTexts(const Series& series);

// The untranslated titles of the series list's columns.
std::array<const char*, SeriesColumnCount> SeriesColumnTitles();

// The widths of the series list's columns for the panel's client width and the height of a
// horizontal scroll-bar arrow; never negative, since negative widths ask the list to size itself.
std::array<int, SeriesColumnCount> SeriesColumnWidths(int clientWidth, int scrollArrowHeight);
