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

// Most texts hold nothing to replace, and are then converted without a copy.
template <typename Convert> std::string Converted(const wxString& text, Convert convert)
{
    if (std::all_of(text.begin(), text.end(), XmlCanHold))
        return convert(text);
    return convert(XmlCharacters(text));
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
    return Converted(text, [](const wxString& held) { return held.utf8_string(); });
}

std::string ToAsciiBuffer(const wxString& text)
{
    return Converted(text, [](const wxString& held) { return std::string(held.ToAscii('_')); });
}
