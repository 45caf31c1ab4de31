#include "app/settings/settingsfile.h"

#include <wx/wfstream.h>

bool SaveSettingsFile(wxFileConfig& config, const wxString& path)
{
    // The temporary file replaces the old one only on Commit.
    wxTempFileOutputStream file(path);
    return file.IsOk() && config.Save(file, wxConvUTF8) && file.Commit();
}
