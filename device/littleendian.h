/*
 * Converts between host numbers and the little-endian byte order of the wire, byte by byte, so the
 * host's own order never matters; the float forms reuse the 32-bit ones on the value's bit
 * pattern.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace delvo_nexil
{

// Multi-byte numbers of the wire are little-endian whatever the host's byte order.

inline std::uint16_t LoadLittleEndian16(const std::uint8_t* bytes)
{
    // The bytes are promoted to int before the shift: {0x34, 0x12} gives 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline float LoadLittleEndianFloat(const std::uint8_t* bytes)
{
    const std::uint32_t bits = LoadLittleEndian32(bytes);
    float value;
    // memcpy moves the bits without the aliasing rules that a pointer cast would break.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void StoreLittleEndian16(std::uint16_t value, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreLittleEndian32(std::uint32_t value, std::uint8_t* bytes)
{
    // Byte i takes bits 8i to 8i+7: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void StoreLittleEndianFloat(float value, std::uint8_t* bytes)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    StoreLittleEndian32(bits, bytes);
}

} // namespace delvo_nexil
