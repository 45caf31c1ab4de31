#pragma once

#include <cstdint>

#include <wx/string.h>

// The readers of the leading number of a typed or stored text, which the settings file and the
// dialogs' fields share.

// The leading base-10 integer of text: blanks skipped, an optional sign, then the digits that
// follow; 0 without leading digits, clamped to the 32-bit range; anything after the digits is
// ignored.
std::int32_t LeadingInteger(const wxString& text);

// The leading decimal number of text, read with "," as the decimal separator as well as ".";
// 0.0 for an empty text, a text without a leading number, or a number beyond the double range.
double LeadingDecimal(const wxString& text);

// Whether the leading decimal number of text, read as LeadingDecimal reads it, lies within the
// range of a 32-bit float; a text without a leading number does.
bool LeadingDecimalFitsFloat(const wxString& text);

// The leading decimal number of text with a decimal point, whatever the locale; 0 when the
// text does not start with a number.
double LeadingDouble(const wxString& text);
