/*
 * Builds the port names that the options dialog offers: 128 fixed COM names first, then device
 * paths found by listing the given device folder. Entries lists and sorts one folder's matches.
 * HasUart reads each ttyS port's type file under the tty class folder and keeps only the ports
 * that report a type above zero.
 */
#include "app/settings/serialportnames.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "device/numbertext.h"

namespace
{

constexpr int ComPortCount = 128;

// The entries of folder matching pattern, as full paths, in natural order (ttyUSB2 before
// ttyUSB10).
std::vector<wxString> Entries(const wxString& folder, const wxString& pattern)
{
    std::vector<wxString> paths;
    wxDir dir;
    // A missing or unreadable folder gives no entries, so a machine without serial/by-id simply
    // adds nothing from it.
    if (!wxDir::Exists(folder) || !dir.Open(folder))
        return paths;
    wxString name;
    for (bool found = dir.GetFirst(&name, pattern, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); found;
         found = dir.GetNext(&name))
        paths.push_back(wxFileName(folder, name).GetFullPath());
    // "/dev/ttyUSB2" has 12 characters and "/dev/ttyUSB10" has 13, so the shorter one comes first,
    // whereas plain text order would put ttyUSB10 first.
    std::sort(paths.begin(), paths.end(),
              [](const wxString& a, const wxString& b)
              { return a.length() != b.length() ? a.length() < b.length() : a < b; });
    return paths;
}

// The serial driver registers ttyS ports whether or not hardware stands behind them; those
// without report the port type 0.
bool HasUart(const wxString& ttyClassFolder, const wxString& name)
{
    wxFFile type(wxFileName(ttyClassFolder + "/" + name, "type").GetFullPath(), "r");
    wxString text;
    long number = 0;
    // A missing type file, or one that holds no number, counts as no UART; Trim drops a trailing
    // newline before ToLong reads the number.
    return type.IsOpened() && type.ReadAll(&text) && text.Trim().ToLong(&number) && number > 0;
}

} // namespace

std::vector<wxString> OfferedPortNames(const wxString& deviceFolder, const wxString& ttyClassFolder)
{
    std::vector<wxString> names;
    for (int port = 1; port <= ComPortCount; ++port)
        names.push_back(FormatNumber("COM%d", port));
    for (const char* pattern : {"ttyUSB*", "ttyACM*"})
        for (const wxString& path : Entries(deviceFolder, pattern))
            names.push_back(path);
    for (const wxString& path : Entries(deviceFolder + "/serial/by-id", "*"))
        names.push_back(path);
    for (const wxString& path : Entries(deviceFolder, "ttyS*"))
        if (HasUart(ttyClassFolder, wxFileName(path).GetFullName()))
            names.push_back(path);
    return names;
}
