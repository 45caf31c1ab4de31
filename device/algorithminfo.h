#pragma once

#include <cstdint>
#include <optional>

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

// A point counts its algorithms, and numbers the current one, in a byte.
constexpr std::int32_t MaxAlgorithmCount = 255;

// The number that selects the algorithm at index on a point: index + 1; none for an index that
// no point numbers (-1, "none", among them).
inline std::optional<std::uint8_t> AlgorithmNumber(std::int64_t index)
{
    if (index < 0 || index >= MaxAlgorithmCount)
        return std::nullopt;
    return static_cast<std::uint8_t>(index + 1);
}
