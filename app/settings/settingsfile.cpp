#include "app/settings/settingsfile.h"

#include <algorithm>
#include <string>

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/wxcrt.h>

namespace
{

// In the toolkit's format a "!" before a key marks one that a global file fixes; this program has
// no global file, and the toolkit would keep such a key beside an ordinary one of the same name.
void DropFixedKeyMarks(wxString& text)
{
    bool lineStart = true;
    for (size_t i = 0; i < text.length();)
    {
        const wxUniChar c = text[i];
        if (c == '\n' || c == '\r')
            lineStart = true;
        else if (lineStart && c == '!')
        {
            // Every mark: the toolkit takes a second one as part of the name.
            text.erase(i, 1);
            continue;
        }
        else if (!lineStart || !wxIsspace(c))
            lineStart = false;
        ++i;
    }
}

} // namespace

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
    // Decoded by the byte-order mark, as UTF-8, or else in the toolkit's fallback encoding.
    wxString text(bytes.data(), wxConvAuto(), bytes.size());
    text.erase(std::remove(text.begin(), text.end(), wxUniChar(0)), text.end());
    for (wxString::iterator c = text.begin(); c != text.end(); ++c)
    {
        const wxUint32 code = (*c).GetValue();
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            *c = wxUniChar(0xFFFD);
    }
    DropFixedKeyMarks(text);
    const std::string utf8 = text.utf8_string();
    wxMemoryInputStream stream(utf8.data(), utf8.size());
    return std::make_unique<wxFileConfig>(stream, wxConvUTF8);
}

bool SaveSettingsFile(wxFileConfig& config, const wxString& path)
{
    // The temporary file replaces the old one only on Commit.
    wxTempFileOutputStream file(path);
    return file.IsOk() && config.Save(file, wxConvUTF8) && file.Commit();
}
