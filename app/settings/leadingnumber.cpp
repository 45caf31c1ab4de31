#include "app/settings/leadingnumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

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

namespace
{

enum class DecimalRange
{
    Fits,
    BeyondDouble,
};

// The leading decimal number of text, with "," read as the decimal point; 0 without one.
double ReadLeadingDecimal(const wxString& text, DecimalRange& range)
{
    range = DecimalRange::Fits;
    wxString pointed = text;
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
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too small a number and too large a one both read as 0; only the C library's reading
        // of the same digits tells them apart.
        static const locale_t cNumbers = newlocale(LC_NUMERIC_MASK, "C", locale_t());
        if (std::isinf(strtod_l(std::string(begin, result.ptr).c_str(), nullptr, cNumbers)))
            range = DecimalRange::BeyondDouble;
        return 0.0;
    }
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

} // namespace

double LeadingDecimal(const wxString& text)
{
    DecimalRange range;
    return ReadLeadingDecimal(text, range);
}

bool LeadingDecimalFitsFloat(const wxString& text)
{
    DecimalRange range;
    const double value = ReadLeadingDecimal(text, range);
    return range == DecimalRange::Fits && std::fabs(value) <= std::numeric_limits<float>::max();
}

double LeadingDouble(const wxString& text)
{
    // The file is written under the "C" numeric locale; reading it under the language's locale
    // would cut "20.5" to 20 where the decimal separator is a comma.
    const std::string utf8 = text.utf8_string();
    const char* begin = utf8.c_str();
    const char* end = begin + utf8.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    // A '+' is skipped only before a digit or a point, as the C library's reading does.
    if (begin + 1 < end && *begin == '+' && begin[1] != '-')
        ++begin;
    double number = 0;
    if (std::from_chars(begin, end, number).ec != std::errc())
        return 0;
    return number;
}
