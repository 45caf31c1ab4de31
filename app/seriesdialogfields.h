#pragma once

#include <cstdint>

#include <wx/string.h>

// The reading and checking of the typed fields of the series dialog, free of the dialog.

// The leading base-10 integer of text: blanks skipped, an optional sign, then the digits that
// follow; 0 without leading digits, clamped to the 32-bit range; anything after the digits is
// ignored.
std::int32_t LeadingInteger(const wxString& text);

// The leading decimal number of text, read with "," as the decimal separator as well as ".";
// 0.0 for an empty text, a text without a leading number, or a number beyond the double range.
double LeadingDecimal(const wxString& text);

// The message for the first empty field that a series needs (quantity, then release time), or
// the empty text when both are filled; the contents need not be numbers.
wxString MissingSeriesFieldMessage(const wxString& quantityText, const wxString& timeText);
