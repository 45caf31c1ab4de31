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

locale_t CNumbers()
{
    static const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", locale_t());
    return numbers;
}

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

// The leading decimal number of the UTF-8 bytes; 0 without one. Only a decimal number counts:
// no infinity, no NaN, no hexadecimal form.
double ReadLeadingDecimal(const std::string& bytes, DecimalRange& range)
{
    range = DecimalRange::Fits;
    const char* begin = SkipBlanks(bytes.c_str());
    const char* end = bytes.c_str() + bytes.size();
    const bool negative = *begin == '-';
    if (*begin == '+' || *begin == '-')
        ++begin;
    if (!std::isdigit(static_cast<unsigned char>(*begin)) && *begin != '.')
        return 0.0;
    double value = 0.0;
    const std::from_chars_result result =
        std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too small a number and too large a one both read as 0; only the C library's reading
        // of the same digits tells them apart.
        if (std::isinf(strtod_l(std::string(begin, result.ptr).c_str(), nullptr, CNumbers())))
            range = DecimalRange::BeyondDouble;
        return 0.0;
    }
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

// The leading decimal number of text, with "," read as the decimal point.
double ReadLeadingDecimalWithComma(const wxString& text, DecimalRange& range)
{
    wxString pointed = text;
    pointed.Replace(",", ".");
    return ReadLeadingDecimal(pointed.utf8_string(), range);
}

} // namespace

double LeadingDecimal(const wxString& text)
{
    DecimalRange range;
    return ReadLeadingDecimalWithComma(text, range);
}

bool LeadingDecimalFitsFloat(const wxString& text)
{
    DecimalRange range;
    const double value = ReadLeadingDecimalWithComma(text, range);
    return range == DecimalRange::Fits && std::fabs(value) <= std::numeric_limits<float>::max();
}

double LeadingDouble(const wxString& text)
{
    // The file is written under the "C" numeric locale; reading it under the language's locale
    // would cut "20.5" to 20 where the decimal separator is a comma.
    DecimalRange range;
    return ReadLeadingDecimal(text.utf8_string(), range);
}

std::optional<double> LeadingFiniteNumber(const wxString& text)
{
    const double value = strtod_l(text.utf8_string().c_str(), nullptr, CNumbers());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}
