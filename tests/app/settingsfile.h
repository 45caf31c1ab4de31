#pragma once

#include <map>

#include <wx/string.h>

// Every entry of "kalvit.ini" in the working directory, as "/group/key" -> value.
std::map<wxString, wxString> ReadSettingsFile();
