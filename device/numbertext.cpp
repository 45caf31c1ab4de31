#include "device/numbertext.h"

#include <wx/wxcrt.h>

wxString WithThreeDigitExponents(const wxString& text)
{
    wxString result;
    result.reserve(text.length() + 2);
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i)
    {
        const wxUniChar c = text[i];
        result += c;
        const bool exponentMark = (c == 'e' || c == 'E') && i > 0 && wxIsdigit(text[i - 1]) &&
                                  i + 1 < length && (text[i + 1] == '+' || text[i + 1] == '-');
        if (!exponentMark)
            continue;
        result += text[++i];
        size_t digits = 0;
        while (i + 1 + digits < length && wxIsdigit(text[i + 1 + digits]))
            ++digits;
        if (digits > 0 && digits < 3)
            result.append(3 - digits, '0');
    }
    return result;
}
