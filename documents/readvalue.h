#pragma once

#include <cstdint>

#include <wx/string.h>

// The conversions with which the readers take numbers and flags from attribute and element
// texts. A text without a leading number reads as 0, as does an empty (missing) one.

// The leading base-10 integer at 64 bits; one beyond them reads as the end of its sign.
std::int64_t ReadWideInteger(const wxString& text);

// The leading base-10 integer; 0 as well when it lies outside the 32-bit range.
std::int32_t ReadInteger(const wxString& text);

// True only when the text reads as the integer 1.
bool ReadFlag(const wxString& text);

// The leading decimal number with a decimal point, whatever the process locale; 0 when it lies
// beyond the double range.
double ReadDouble(const wxString& text);

// ReadDouble narrowed to a 32-bit float; a finite number beyond the float range reads as the
// largest float of its sign.
float ReadFloat(const wxString& text);
