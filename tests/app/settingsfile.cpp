/*
 * Reads kalvit.ini from the working directory into a map from "/group/key" to value, walking each
 * top-level group with wxFileConfig's enumeration. Entries at the root and in nested groups are
 * not visited.
 */
#include "tests/app/settingsfile.h"

#include <wx/fileconf.h>
#include <wx/wfstream.h>

std::map<wxString, wxString> ReadSettingsFile()
{
    wxFileInputStream stream("kalvit.ini");
    wxFileConfig file(stream);
    std::map<wxString, wxString> entries;
    wxString group;
    long groupIndex;
    for (bool moreGroups = file.GetFirstGroup(group, groupIndex); moreGroups;
         moreGroups = file.GetNextGroup(group, groupIndex))
    {
        file.SetPath("/" + group);
        wxString key;
        long keyIndex;
        for (bool moreKeys = file.GetFirstEntry(key, keyIndex); moreKeys;
             moreKeys = file.GetNextEntry(key, keyIndex))
            entries["/" + group + "/" + key] = file.Read(key, wxString());
        // Back to the root before GetNextGroup, which enumerates the groups of the current path.
        file.SetPath("/");
    }
    return entries;
}
