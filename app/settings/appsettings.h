#pragma once

#include <cstdint>

#include <wx/string.h>
#include <wx/variant.h>

#include "device/address.h"

// The program's settings: loaded from the settings file at start-up, changed in memory while
// the program runs and written back at exit.
struct AppSettings
{
    AppSettings();

    wxString serialPort;
    delvo_nexil::Address address;
    // Kept in the settings file only; value holds a long when timeOrDigression is set, else a
    // double.
    bool timeOrDigression = false;
    wxVariant value;
    std::int32_t measures = 0;
    // Folders of the last XML file and of the last task file.
    wxString pathXML;
    wxString pathTSK;
    // The main frame's place; NotSetPosition and NotSetSize mean "not stored".
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    static constexpr std::int32_t NotSetPosition = -10000;
    static constexpr std::int32_t NotSetSize = -1;
};

// The one settings record of the program.
extern struct AppSettings AppSettings;
