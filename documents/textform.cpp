#include "documents/textform.h"

#include <algorithm>

namespace
{

bool XmlCanHold(wxUniChar character)
{
    const wxUint32 code = character.GetValue();
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return code < 0xD800 || (code >= 0xE000 && code <= 0xFFFD) ||
           (code >= 0x10000 && code <= 0x10FFFF);
}

} // namespace

wxString XmlCharacters(const wxString& text)
{
    wxString held;
    held.reserve(text.length());
    for (const wxUniChar character : text)
        held += XmlCanHold(character) ? character : wxUniChar(0xFFFD);
    return held;
}

std::string ToUtf8Buffer(const wxString& text)
{
    // Most texts hold nothing to replace, and are then converted without a copy.
    if (std::all_of(text.begin(), text.end(), XmlCanHold))
        return text.utf8_string();
    return XmlCharacters(text).utf8_string();
}

std::string ToAsciiBuffer(const wxString& text)
{
    // One pass and no buffer of the toolkit's: these are the many numbers of a document. U+FFFD
    // is no ASCII character either.
    std::string ascii;
    ascii.reserve(text.length());
    for (const wxUniChar character : text)
        ascii += character.IsAscii() && XmlCanHold(character)
                     ? static_cast<char>(character.GetValue())
                     : '_';
    return ascii;
}
