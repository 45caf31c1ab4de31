#pragma once

#include <cstddef>
#include <cstdint>

namespace delvo_nexil
{

// The checksum of a frame's header and of its data block. It only detects damage: big-endian
// 16-bit words (a leading odd byte alone) folded in with a 5-bit left rotation.
std::uint32_t FrameChecksum(const std::uint8_t* bytes, std::size_t count);

} // namespace delvo_nexil
