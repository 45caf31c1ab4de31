#pragma once

#include <cstdint>

#include <wx/string.h>

// One measuring algorithm that a point offers. The point numbers its algorithms from 1, so
// algorithm index is index + 1 on the point.
struct AlgorithmInfo
{
    int index = 0;
    wxString name;
    wxString text2;
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    std::uint8_t byteValue = 0;
};
