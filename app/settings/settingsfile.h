#pragma once

#include <memory>

#include <wx/fileconf.h>
#include <wx/string.h>

// The settings file is read once at start-up and written once at exit, whole.

// The settings of the file at path (none when it is missing or unreadable). The file is decoded
// by its byte-order mark, as UTF-8, or else in the toolkit's fallback encoding. NUL characters
// are dropped, since an INI line cannot carry them: the toolkit would save one as the end of its
// line, its line end included. Surrogates and numbers beyond Unicode, which the toolkit's
// decoding lets through but no encoding writes back, read as U+FFFD. A key marked "!" (fixed
// by a global file, which this program has not) reads as the key itself: of a key given twice
// the last line counts.
std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path);

// Writes the settings file at path whole, in UTF-8: a file that was not UTF-8 was read in the
// fallback encoding, and written back in that encoding its texts could read differently at the
// next start. False when the file could not be written; the old one then stays.
bool SaveSettingsFile(wxFileConfig& config, const wxString& path);
