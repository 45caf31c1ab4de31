#pragma once

#include <type_traits>

#include <wx/string.h>

// Every number that the system writes as text goes through FormatNumber: printf formats under the
// "C" numeric locale whatever locale the process runs in, with every exponent written with a
// sign and at least three digits (1.23e+003), the form that the stored files and the screen have
// always used, whatever the C library prints by itself.

// Widens every exponent of text to at least three digits ("1e+05" becomes "1e+005").
wxString WithThreeDigitExponents(const wxString& text);

// What printf gives for the UTF-8 format and the numbers after it while the calling thread
// follows the "C" numeric rules, its exponents widened as above.
wxString FormatInCNumericLocale(const char* format, ...);

template <typename... Args> wxString FormatNumber(const char* format, Args... args)
{
    // The arguments go to printf as they are: numbers only.
    static_assert((std::is_arithmetic_v<Args> && ...), "FormatNumber formats numbers only");
    return FormatInCNumericLocale(format, args...);
}

template <typename... Args> wxString FormatNumber(const wxString& format, Args... args)
{
    return FormatNumber(static_cast<const char*>(format.utf8_str()), args...);
}
