/*
 * Reads the leading number of the series dialog's typed fields and picks the message for the first
 * empty field, without touching the dialog. Both readers convert the text to UTF-8, skip leading
 * blanks, take an optional sign themselves and read the digits from there. The message check looks
 * only at whether a field is empty.
 */
#include "app/seriesdialogfields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include <wx/intl.h>

namespace
{

const char* SkipBlanks(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

} // namespace

std::int32_t LeadingInteger(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    const char* begin = SkipBlanks(bytes.c_str());
    const bool negative = *begin == '-';
    if (*begin == '+' || *begin == '-')
        ++begin;
    // Past the 32-bit range further digits change nothing: the result is clamped anyway.
    constexpr long long Cap = 1LL << 32;
    long long magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*begin)); ++begin)
        magnitude = std::min(magnitude * 10 + (*begin - '0'), Cap);
    return static_cast<std::int32_t>(std::clamp<long long>(
        negative ? -magnitude : magnitude, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

double LeadingDecimal(const wxString& text)
{
    wxString pointed = text;
    // Every comma becomes a point, so "3,5" reads as 3.5; from_chars stops at a second point, so
    // "1,2,3" reads as 1.2.
    pointed.Replace(",", ".");
    const std::string bytes = pointed.utf8_string();
    const char* begin = SkipBlanks(bytes.c_str());
    const char* end = bytes.c_str() + bytes.size();
    const bool negative = *begin == '-';
    if (*begin == '+' || *begin == '-')
        ++begin;
    // Only a decimal number counts: no infinity, no NaN, no hexadecimal form.
    if (!std::isdigit(static_cast<unsigned char>(*begin)) && *begin != '.')
        return 0.0;
    double value = 0.0;
    const std::from_chars_result result =
        std::from_chars(begin, end, value, std::chars_format::general);
    // A number beyond the double range, such as "1e400", fails here and reads as 0.0, as does any
    // other failure.
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

wxString MissingSeriesFieldMessage(const wxString& quantityText, const wxString& timeText)
{
    if (quantityText.empty())
        return _("You need enter quantity measures");
    if (timeText.empty())
        return _("You need enter time release");
    return wxString();
}
