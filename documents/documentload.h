#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

// The load of a document as Open reads it. The toolkit builds a tree of every element and frees
// it recursively, so a file nested deeply enough ends the program while the tree is freed, even
// after a failed load; and its reader drops an entity in element text while it expands the
// same entity in an attribute. A streaming pass with the same parser therefore reads the file
// first, without building anything.

// Far beyond the few levels that the documents hold, far below what the toolkit's recursion can
// free.
constexpr int DeepestDocumentNesting = 256;

// Whether the file at path is well-formed XML whose elements are nested at most
// DeepestDocumentNesting deep, that declares no entity, refers to none it cannot expand and
// names no declarations in another file.
bool HasReadableShape(const wxString& path);

// Loads the file at path into document when it has a readable shape; false when it has not or
// the toolkit's reader refuses it. Logs nothing.
bool LoadXmlDocument(wxXmlDocument& document, const wxString& path);
