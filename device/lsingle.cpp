#include "device/lsingle.h"

#include <algorithm>
#include <cmath>

namespace delvo_nexil
{

namespace
{
constexpr int MantissaBits = 10;
constexpr std::uint32_t MantissaMask = (1u << MantissaBits) - 1;
constexpr std::uint32_t ExponentMask = 63;
} // namespace

void PackLSingle(float x, std::uint32_t& word)
{
    word &= 0xFFFF0000u;
    if (!(x > 0.0f))
        return;
    if (x >= 9.99e31f)
        x = 9.99e31f;
    else if (x <= 9.99e-31f)
        x = 9.99e-31f;

    int exponent = 2;
    float scaled = x;
    while (scaled > 1024.0f)
    {
        scaled = scaled / 10.0f;
        ++exponent;
    }
    while (scaled < 102.4f)
    {
        scaled = scaled * 10.0f;
        --exponent;
    }
    // From 1023.5 up the mantissa would round to 1024, one more than its field holds; 1023 at
    // the same exponent is the nearest packed value (the next decade up has 1020 at best).
    const std::uint32_t mantissa =
        std::min(static_cast<std::uint32_t>(static_cast<double>(scaled) + 0.5), MantissaMask);
    word |= ((static_cast<std::uint32_t>(exponent) & ExponentMask) << MantissaBits) |
            (mantissa & MantissaMask);
}

float UnpackLSingle(std::uint32_t word)
{
    const int mantissa = static_cast<int>(word & MantissaMask);
    int exponent = static_cast<int>((word >> MantissaBits) & ExponentMask);
    if (exponent > 31)
        exponent -= 64;
    const int power = exponent - 2;
    // Dividing by an exact power of ten keeps 0.001 x 1000 at 1 where multiplying would not.
    const double value =
        power >= 0 ? mantissa * std::pow(10.0, power) : mantissa / std::pow(10.0, -power);
    return static_cast<float>(value);
}

} // namespace delvo_nexil
