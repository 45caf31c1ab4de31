/*
 * Gives the document kind for a path's extension when saving, the file that the save actually
 * writes, and the kind for a root element name when opening. The three are separate lookups that
 * share only DocumentKind.
 */
#include "documents/documentkind.h"

#include <wx/filename.h>

DocumentKind KindOfPath(const wxString& path)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension);
    if (extension == "txml")
        return DocumentKind::Tabs;
    if (extension == "sxml")
        return DocumentKind::Scripts;
    if (extension == "exml")
        return DocumentKind::Excel;
    if (extension == "tsk")
        return DocumentKind::Task;
    return DocumentKind::Archive;
}

wxString WrittenPath(const wxString& path, DocumentKind kind)
{
    if (kind == DocumentKind::Task)
        return path;
    wxString folder;
    wxString name;
    // Only the folder and base name are kept, so "/d/report.txml" is written as "/d/report.xml".
    // Tabs, scripts, archive and spreadsheet export all end in ".xml", and only a task file keeps
    // its own extension.
    wxFileName::SplitPath(path, &folder, &name, nullptr);
    return wxFileName(folder, name, "xml").GetFullPath();
}

std::optional<DocumentKind> KindOfRoot(const wxString& rootName)
{
    if (rootName == "archive")
        return DocumentKind::Archive;
    if (rootName == "scripts")
        return DocumentKind::Scripts;
    if (rootName == "tabs")
        return DocumentKind::Tabs;
    return std::nullopt;
}
