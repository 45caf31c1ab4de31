#pragma once

#include <wx/string.h>

// Hands a document to the program that the desktop associates with it and returns at once,
// without waiting for that program and without reporting a failed start.
void OpenDocument(const wxString& path);
