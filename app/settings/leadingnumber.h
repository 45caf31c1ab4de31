#pragma once

#include <cstdint>
#include <optional>

#include <wx/string.h>

// The readers of the leading number of a typed or stored text, which the settings file and the
// dialogs' fields share.

// The leading base-10 integer of text: blanks skipped, an optional sign, then the digits that
// follow; 0 without leading digits, clamped to the 32-bit range; anything after the digits is
// ignored.
std::int32_t LeadingInteger(const wxString& text);

// The decimal readers read what the C library's strtod reads in the "C" locale (blanks, a sign,
// digits with a point and an exponent), except that only a decimal number counts: a
// hexadecimal form reads as its leading 0, the names of infinity and NaN are no number, and a
// number beyond the double range (which strtod reads as infinity) reads as 0.0.

// The leading decimal number of text, read with "," as the decimal separator as well as ".";
// 0.0 for an empty text, a text without a leading number, or a number beyond the double range.
double LeadingDecimal(const wxString& text);

// Whether the leading decimal number of text, read as LeadingDecimal reads it, lies within the
// range of a 32-bit float; a text without a leading number does.
bool LeadingDecimalFitsFloat(const wxString& text);

// The leading decimal number of text with a decimal point, whatever the locale; 0 for a text
// without a leading number or a number beyond the double range.
double LeadingDouble(const wxString& text);

// The leading number of text as the C library's strtod reads it in the "C" locale, its
// hexadecimal form included ("0x10" is 16); 0.0 for a text without a leading number. Nothing
// when that number is not finite: the names of infinity and NaN, and a number beyond the double
// range.
std::optional<double> LeadingFiniteNumber(const wxString& text);
