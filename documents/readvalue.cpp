#include "documents/readvalue.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t ReadInteger(const wxString& text)
{
    // ToLong leaves the value alone when no digit leads the text, and sets it to the leading
    // part when something follows the digits.
    long value = 0;
    text.ToLong(&value, 10);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

bool ReadFlag(const wxString& text)
{
    return ReadInteger(text) == 1;
}

double ReadDouble(const wxString& text)
{
    // The files are written under the "C" numeric rules, so they are read under them too.
    double value = 0;
    text.ToCDouble(&value);
    return value;
}

float ReadFloat(const wxString& text)
{
    // The writers round the largest floats up (3.4028235e38 is stored as 3.403e+038), which
    // narrowed as it is would come back as infinity.
    const double value = ReadDouble(text);
    constexpr double Largest = std::numeric_limits<float>::max();
    if (std::isfinite(value))
        return static_cast<float>(std::clamp(value, -Largest, Largest));
    return static_cast<float>(value);
}
