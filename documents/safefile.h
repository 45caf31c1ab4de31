#pragma once

#include <string>

#include <tinyxml.h>
#include <wx/string.h>

// Writes that replace a file only once the new content is whole: the content goes to a new
// temporary file in the target's folder (created for reading and writing by everyone, before
// the process's file-creation mask), reaches the disk, and is then renamed over the target,
// which keeps its permissions; a symbolic link is written through. On any failure the result
// is false, the target is as it was and the temporary file is gone.

// The bytes as they are.
bool WriteFileWhole(const wxString& path, const std::string& bytes);

// The document as TinyXML saves it to a file.
bool WriteDocumentFile(const wxString& path, const TiXmlDocument& document);
