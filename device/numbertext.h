#pragma once

#include <wx/string.h>

// Every number that the system writes as text goes through FormatNumber: printf formats under the
// "C" numeric locale, with every exponent written with a sign and at least three digits
// (1.23e+003), the form that the stored files and the screen have always used, whatever the C
// library prints by itself.

// Widens every exponent of text to at least three digits ("1e+05" becomes "1e+005").
wxString WithThreeDigitExponents(const wxString& text);

template <typename... Args> wxString FormatNumber(const wxString& format, Args... args)
{
    return WithThreeDigitExponents(wxString::Format(format, args...));
}
