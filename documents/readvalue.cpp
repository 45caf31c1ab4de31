#include "documents/readvalue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

std::int64_t ReadWideInteger(const wxString& text)
{
    // strtoll reads the leading part and gives the end of the sign's range beyond 64 bits (the
    // toolkit's ToLongLong would leave its value alone there); long is 32 bits wide on some
    // systems, long long 64 on all.
    return std::strtoll(text.utf8_str(), nullptr, 10);
}

std::int32_t ReadInteger(const wxString& text)
{
    const std::int64_t value = ReadWideInteger(text);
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
