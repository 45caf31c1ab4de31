#include "documents/textform.h"

std::string ToUtf8Buffer(const wxString& text)
{
    return text.utf8_string();
}

std::string ToAsciiBuffer(const wxString& text)
{
    return std::string(text.ToAscii('_'));
}
