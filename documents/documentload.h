#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "documents/readoutcome.h"

// Far beyond any document of the program, and small enough for the toolkit's tree of it (at most
// 16 times the file, documentshape.h) to fit in memory.
constexpr std::size_t LargestDocumentFile = 256 * 1024 * 1024;

// Loads the bytes into document as Open reads them: when the streaming pass finds them of a
// readable shape (documentshape.h), the toolkit's reader builds its tree of the same bytes.
// keepGoing is asked between the pass' chunks; the tree build cannot be left. Logs nothing.
ReadOutcome LoadXmlDocument(wxXmlDocument& document, const std::string& bytes,
                            const KeepGoing& keepGoing = {});

// The same for the file at path, read once (regularfile.h) within LargestDocumentFile.
ReadOutcome LoadXmlDocument(wxXmlDocument& document, const wxString& path,
                            const KeepGoing& keepGoing = {});
