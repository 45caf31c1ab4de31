#pragma once

#include <string>

#include <wx/string.h>

// The path in the file-name encoding; empty when the text has no such form.
std::string FileSystemPath(const wxString& path);
