#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

// Writes the settings file at path whole, in UTF-8: a file that was not UTF-8 is read in the
// toolkit's fallback encoding, and written back in that encoding its texts could read
// differently at the next start. The configuration then has nothing left to write. False when
// the file could not be written; the old one then stays.
bool SaveSettingsFile(wxFileConfig& config, const wxString& path);
