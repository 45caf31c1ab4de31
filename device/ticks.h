#pragma once

#include <cstdint>

namespace delvo_nexil
{

// Milliseconds of a steady clock; wraps around after about 49.7 days, so compare ticks only by
// their unsigned difference.
std::uint32_t GetTickCountMs();

// Sleeps the given milliseconds; nothing for zero or less.
void SleepMs(int milliseconds);

} // namespace delvo_nexil
