#pragma once

#include <string>

#include <wx/string.h>

// The two forms in which the documents store a text. Both results are NUL-terminated byte
// strings that the caller owns (c_str()). Both hold only characters that XML can hold: every
// other character (a control character but tab, line feed and carriage return, a surrogate,
// U+FFFE, U+FFFF, a number beyond Unicode) becomes U+FFFD first, so that a saved document always
// reads back.

// The whole text in UTF-8: names, unit texts and paths, which must read back unchanged.
std::string ToUtf8Buffer(const wxString& text);

// The text with every character above 127 replaced by "_": numbers and parameter value texts.
std::string ToAsciiBuffer(const wxString& text);

// The text with every character that XML cannot hold replaced by U+FFFD.
wxString XmlCharacters(const wxString& text);
