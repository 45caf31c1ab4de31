#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include "app/settings/appsettings.h"

// The exchange of the settings record with the settings file runs the same steps in both
// directions, so that every key is read and written in one place: the field's text form goes
// to the file (saving) or is replaced by the file's text or the key's default (loading), and
// the text is then converted back into the field.

// Reads (loading) or writes the text under group + "/" + key; a missing key reads as the
// default text. Read texts have their environment-variable references expanded, and a written
// text reads back as it was written.
bool ExchangeConfigValue(wxConfigBase& config, bool loading, const wxString& group,
                         const wxString& key, wxString& value, const wxString& defaultText);

// Exchanges every key of the record, in the order of the settings file. The two folders
// default to the working directory of this moment.
void ExchangeSettings(wxConfigBase& config, bool loading, struct AppSettings& settings);
