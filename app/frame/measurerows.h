#pragma once

#include <array>

#include <wx/string.h>

struct Measure;
class Series;

constexpr int MeasureColumnCount = 4;

// The untranslated titles of the measures list's columns.
std::array<const char*, MeasureColumnCount> MeasureColumnTitles();

// The texts of measure index of a series as the series shows it, with the series' scaling.
std::array<wxString, MeasureColumnCount> SeriesMeasureRowTexts(const Series& series, int index);

// The texts of a measure received during a run, scaled by its own value alone.
std::array<wxString, MeasureColumnCount> LiveMeasureRowTexts(const Measure& measure);

// The widths of the measures list's columns for the panel's client width and the height of a
// horizontal scroll-bar arrow; never negative.
std::array<int, MeasureColumnCount> MeasureColumnWidths(int clientWidth, int scrollArrowHeight);

// A column title with the mark of the sort direction: "^ " ascending, "v " descending.
wxString SortedColumnTitle(const wxString& title, bool ascending);
