#include "device/numbertext.h"

#include <locale.h>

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

wxString InCNumericLocale(const std::function<wxString()>& format)
{
    // Switched for this thread only, so that the rest of the program keeps its own locale.
    static const locale_t cNumeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (cNumeric == static_cast<locale_t>(0))
        return format();
    const locale_t previous = uselocale(cNumeric);
    const wxString text = format();
    uselocale(previous);
    return text;
}
