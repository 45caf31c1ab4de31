#pragma once

#include <cstdint>

#include <wx/string.h>

namespace delvo_nexil
{

// The three-byte address of a point on the bus; a is sent first.
struct Address
{
    std::uint8_t a = 255;
    std::uint8_t b = 255;
    std::uint8_t c = 255;

    bool operator==(const Address& other) const
    {
        return a == other.a && b == other.b && c == other.c;
    }
    bool operator!=(const Address& other) const { return !(*this == other); }
};

// The address of this program on the bus: the source of every request.
constexpr Address OwnAddress{1, 1, 1};

} // namespace delvo_nexil

// Reads "a.b.c" (each part 1 to 3 characters, a base-10 number 0 to 255); sets the address only on
// success.
bool ParseAddress(const wxString& text, delvo_nexil::Address& address);
