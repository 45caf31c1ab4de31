/*
 * Computes the frame checksum in one pass, keeping no state between calls.
 */
#include "device/framechecksum.h"

namespace delvo_nexil
{

std::uint32_t FrameChecksum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // An odd count starts the sum with the first byte alone so the rest pairs up: {1, 2, 3} gives
    // 0x0203 ^ (1 << 5) = 0x0223.
    if (count % 2 == 1)
    {
        sum = bytes[0];
        i = 1;
    }
    for (; i < count; i += 2)
    {
        const std::uint32_t word = (static_cast<std::uint32_t>(bytes[i]) << 8) | bytes[i + 1];
        sum = word ^ ((sum << 5) | (sum >> 27));
    }
    return sum;
}

} // namespace delvo_nexil
