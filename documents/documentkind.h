#pragma once

#include <optional>

#include <wx/string.h>

// The kinds of file that Save writes and Open reads.
enum class DocumentKind
{
    Tabs,
    Archive,
    Scripts,
    Excel,
    Task,
};

// The kind that Save writes for a chosen path, by its extension compared case-sensitively:
// "txml" tabs, "xml" archive, "sxml" scripts, "exml" spreadsheet export, "tsk" task file; any
// other extension, or none, archive.
DocumentKind KindOfPath(const wxString& path);

// The file that Save writes for a chosen path: the task file at the path itself, every XML
// kind in the same folder under the same name with the extension "xml". A path without folder
// stays relative.
wxString WrittenPath(const wxString& path, DocumentKind kind);

// The kind that Open reads for a root element name: "archive", "scripts" and "tabs"; nothing
// for any other root, the spreadsheet export's included.
std::optional<DocumentKind> KindOfRoot(const wxString& rootName);
