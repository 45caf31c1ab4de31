#pragma once

#include <map>
#include <sstream>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

// The keys by which the measures list sorts one column, read once from the rows before the sort
// starts, so that no comparison reads or parses a text: column 1 (the unit) by its text, columns
// 0, 2 and 3 by their leading numbers. An item data value stands for the first row from the top
// that carries it; a value that no row carries has the empty text.
class MeasureSortKeys
{
public:
    // rows: the number of rows, whose own indices 0 to rows - 1 are the usual item data.
    MeasureSortKeys(int column, bool ascending, int rows);

    // Notes the text of the next row from the top, which carries data.
    void Add(wxIntPtr data, const wxString& text);
    // Texts by character codes, numbers with a tolerance of 1e-8; any other column than 0 to 3
    // compares equal. Negative, 0 or positive, reversed when descending.
    int Compare(wxIntPtr first, wxIntPtr second) const;

private:
    struct Key
    {
        bool noted = false;
        double number = 0;
        wxString text;
    };

    const Key& KeyOf(wxIntPtr data) const;
    // The number a text begins with, read with a decimal point whatever the locale; 0 when the
    // text does not begin with one, or with one beyond the range of a double.
    double LeadingNumber(const wxString& text);

    int column;
    bool ascending;
    std::vector<Key> byIndex;
    std::map<wxIntPtr, Key> others;
    // One stream for every text: building and imbuing a stream costs more than reading from it.
    std::istringstream stream;
};
