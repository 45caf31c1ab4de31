#pragma once

#include <cstdint>

#include <boost/any.hpp>

namespace kalvit_fuzz
{

// Whether two values that a point parameter of the type holds are the same, bit for bit (a NaN
// equals itself); false when either holds another kind than the type prescribes.
bool SameParamValue(std::uint32_t type, const boost::any& a, const boost::any& b);

} // namespace kalvit_fuzz
