#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

// What the run of a series does to the point's dynamic parameters and algorithm before its
// measures and after them.
struct DynParamsSettings
{
    // The value text at index, or the empty text when there is none.
    wxString GetValue(int index) const;

    bool setParams = false;
    bool rollbackParams = false;
    bool setAlgorithm = false;
    bool rollbackAlgorithm = false;
    // Device variable number of the parameter each value text was entered for; stored with the
    // series but never used to match values, which are applied by position.
    std::vector<std::uint8_t> paramNumbers;
    std::vector<wxString> values;
    // Index in the point's list of algorithms, from 0; -1 for none. The point counts from 1.
    std::int32_t algorithm = -1;
};
