#include "device/numbertext.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <locale.h>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// UTF-8 bytes: no byte of a character beyond ASCII is a digit, a sign or an "e".
std::string Widened(const char* text, std::size_t length)
{
    std::string result;
    result.reserve(length + 2);
    for (std::size_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        result += c;
        const bool exponentMark = (c == 'e' || c == 'E') && i > 0 && IsDigit(text[i - 1]) &&
                                  i + 1 < length && (text[i + 1] == '+' || text[i + 1] == '-');
        if (!exponentMark)
            continue;
        result += text[++i];
        std::size_t digits = 0;
        while (i + 1 + digits < length && IsDigit(text[i + 1 + digits]))
            ++digits;
        if (digits > 0 && digits < 3)
            result.append(3 - digits, '0');
    }
    return result;
}

wxString WidenedText(const char* text, std::size_t length)
{
    const std::string widened = Widened(text, length);
    return wxString::FromUTF8(widened.data(), widened.size());
}

} // namespace

wxString WithThreeDigitExponents(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return WidenedText(bytes.data(), bytes.length());
}

wxString FormatInCNumericLocale(const char* format, ...)
{
    // Switched for this thread only, so that the rest of the program keeps its own locale.
    static const locale_t cNumeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = cNumeric ? uselocale(cNumeric) : static_cast<locale_t>(0);
    // Numbers fit the buffer on the stack; a longer text is printed again into room of its size.
    char buffer[128];
    std::va_list numbers;
    va_start(numbers, format);
    std::va_list again;
    va_copy(again, numbers);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, numbers);
    va_end(numbers);
    std::string longer;
    if (length >= static_cast<int>(sizeof buffer))
    {
        longer.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(longer.data(), longer.size(), format, again);
    }
    va_end(again);
    if (previous)
        uselocale(previous);
    if (length < 0)
        return wxString();
    return WidenedText(longer.empty() ? buffer : longer.data(), static_cast<std::size_t>(length));
}
