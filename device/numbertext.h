#pragma once

#include <functional>

#include <wx/string.h>

// Every number that the system writes as text goes through FormatNumber: printf formats under the
// "C" numeric locale whatever locale the process runs in, with every exponent written with a
// sign and at least three digits (1.23e+003), the form that the stored files and the screen have
// always used, whatever the C library prints by itself.

// Widens every exponent of text to at least three digits ("1e+05" becomes "1e+005").
wxString WithThreeDigitExponents(const wxString& text);

// The text that format gives while the calling thread follows the "C" numeric rules.
wxString InCNumericLocale(const std::function<wxString()>& format);

template <typename... Args> wxString FormatNumber(const wxString& format, Args... args)
{
    return WithThreeDigitExponents(
        InCNumericLocale([&] { return wxString::Format(format, args...); }));
}
