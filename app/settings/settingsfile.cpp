#include "app/settings/settingsfile.h"

#include <algorithm>
#include <string>

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

std::unique_ptr<wxFileConfig> OpenSettingsFile(const wxString& path)
{
    std::string bytes;
    wxFile file;
    if (wxFile::Exists(path) && file.Open(path))
    {
        const wxFileOffset length = file.Length();
        if (length > 0)
        {
            bytes.resize(static_cast<size_t>(length));
            const ssize_t read = file.Read(&bytes[0], bytes.size());
            bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
        }
    }
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return std::make_unique<wxFileConfig>(stream, wxConvAuto());
}

bool SaveSettingsFile(wxFileConfig& config, const wxString& path)
{
    // The temporary file replaces the old one only on Commit.
    wxTempFileOutputStream file(path);
    return file.IsOk() && config.Save(file, wxConvUTF8) && file.Commit();
}
