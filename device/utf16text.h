#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

namespace delvo_nexil
{

// The text of UTF-16LE bytes up to the first zero unit, or to the end of the bytes (an odd last
// byte is no unit). A lone surrogate reads as U+FFFD.
wxString TextFromUtf16(const std::uint8_t* bytes, std::size_t count);

// Appends the UTF-16LE units of text, at most maxUnits of them (a surrogate pair is never split),
// and no closing zero unit.
void AppendUtf16(const wxString& text, std::size_t maxUnits, std::vector<std::uint8_t>& bytes);

} // namespace delvo_nexil
