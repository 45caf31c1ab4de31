/*
 * Compares two boost::any values by the kind that a parameter type prescribes.
 */
#include "samevalue.h"

#include <cstring>

#include <wx/string.h>

#include "device/address.h"
#include "device/datatype.h"
#include "device/lsingle.h"

namespace kalvit_fuzz
{

namespace
{

template <typename T> bool Same(const boost::any& a, const boost::any& b)
{
    // The pointer form of any_cast yields null on a kind mismatch, which makes the comparison
    // false rather than throwing.
    const T* x = boost::any_cast<T>(&a);
    const T* y = boost::any_cast<T>(&b);
    return x != nullptr && y != nullptr && *x == *y;
}

} // namespace

bool SameParamValue(std::uint32_t type, const boost::any& a, const boost::any& b)
{
    switch (type)
    {
    case delvo_nexil::TypeByte:
    case delvo_nexil::TypeByteParam:
        return Same<std::uint8_t>(a, b);
    case delvo_nexil::TypeLSingle:
        return Same<delvo_nexil::LSingle>(a, b);
    case delvo_nexil::TypeFloat:
    {
        const float* x = boost::any_cast<float>(&a);
        const float* y = boost::any_cast<float>(&b);
        // memcmp makes a NaN equal to the same NaN and keeps 0.0 and -0.0 apart, which == would
        // not.
        return x != nullptr && y != nullptr && std::memcmp(x, y, sizeof *x) == 0;
    }
    case delvo_nexil::TypeText:
        return Same<wxString>(a, b);
    case delvo_nexil::TypeAddress:
        return Same<delvo_nexil::Address>(a, b);
    default:
        return false;
    }
}

} // namespace kalvit_fuzz
