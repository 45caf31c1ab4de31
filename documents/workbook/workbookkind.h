#pragma once

#include <wx/string.h>

// A kind of workbook file that the calculation block works in, told by the extension of its
// name: one that keeps formulas and formatting and is written back in its own kind.
struct WorkbookKind
{
    // Without the dot, in lower case.
    const char* extension;
    // The office's name of the format, in which the workbook is read and written.
    const char* filter;
    // Whether a new workbook is made in this kind; the others are only opened.
    bool made;
};

// The kind that the extension of the path's name names, in any case; nullptr for a name without
// one or of any other kind (a text file such as ".csv", which would keep no formula).
const WorkbookKind* WorkbookKindOf(const wxString& path);
// The extensions of the kinds that new workbooks are made in, or of all kinds, with their dots
// and separated by ", ".
wxString WorkbookExtensions(bool madeOnly);
// The path with ".xls" added when its name has no extension.
wxString WithWorkbookExtension(const wxString& path);
