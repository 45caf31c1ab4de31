/*
 * Maps file extensions to the office's filter names through one fixed table, matched
 * case-insensitively; the table's order also sets the order of the listed extensions, with the
 * made kinds first.
 */
#include "documents/workbook/workbookkind.h"

#include <wx/filename.h>

namespace
{

const WorkbookKind kKinds[] = {
    {"xls", "MS Excel 97", true},
    {"xlsx", "Calc MS Excel 2007 XML", true},
    {"ods", "calc8", true},
    {"xlsm", "Calc MS Excel 2007 VBA XML", false},
    {"fods", "OpenDocument Spreadsheet Flat XML", false},
    // Templates, opened as themselves rather than as new workbooks made from them.
    {"xlt", "MS Excel 97 Vorlage/Template", false},
    {"xltx", "Calc MS Excel 2007 XML Template", false},
    {"ots", "calc8_template", false},
};

} // namespace

const WorkbookKind* WorkbookKindOf(const wxString& path)
{
    const wxFileName name(path);
    if (!name.HasExt())
        return nullptr;
    for (const WorkbookKind& kind : kKinds)
    {
        if (name.GetExt().IsSameAs(kind.extension, false))
            return &kind;
    }
    return nullptr;
}

wxString WorkbookExtensions(bool madeOnly)
{
    wxString list;
    for (const WorkbookKind& kind : kKinds)
    {
        if (madeOnly && !kind.made)
            continue;
        // Example: with madeOnly true this yields ".xls, .xlsx, .ods".
        list << (list.empty() ? "." : ", .") << kind.extension;
    }
    return list;
}

wxString WithWorkbookExtension(const wxString& path)
{
    // A name that already has any extension, even an unknown one such as ".csv", is left
    // unchanged.
    return wxFileName(path).HasExt() ? path : path + ".xls";
}
