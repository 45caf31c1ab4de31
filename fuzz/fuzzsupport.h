#pragma once

// What every fuzz target shares: the toolkit started without windows, its assertions recorded
// instead of stopping the run, and a failed property reported as a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

namespace kalvit_fuzz
{

// Starts the toolkit's base once, turns its log off and routes its assertions to a handler that
// prints each distinct one once ("toolkit assertion: ...") and goes on.
void StartToolkit();

// The bytes as a text: UTF-8 when they are valid UTF-8, else one character per byte (Latin-1),
// so that every input reaches the code under test as some text.
wxString TextFromBytes(const std::uint8_t* data, std::size_t size);

// Prints the failed property and aborts, which the fuzzer reports as a crash with its input.
[[noreturn]] void PropertyFailed(const std::string& what);

inline void Require(bool holds, const std::string& what)
{
    if (!holds)
        PropertyFailed(what);
}

} // namespace kalvit_fuzz
