#pragma once

#include <cstdint>

namespace delvo_nexil
{

// Device variables are numbered by one byte: computed numbers wrap modulo 256.
using Variable = std::uint8_t;

// The data-type codes of the wire, shared with PointParam.
enum DataType : std::uint32_t
{
    TypeNone = 0,       // identify only
    TypeByte = 1,       // one byte in a write; every byte after the variable number in an answer
    TypeByteString = 3, // answers only
    TypeWord = 5,       // unsigned 16-bit, low byte first
    TypeInteger = 11,   // 32-bit integer, low byte first
    TypeLSingle = 13,   // packed decimal number in the low half of a 32-bit word
    TypeByteParam = 17, // a point's byte parameter as a PointParam holds it; never on the wire
    TypeFloat = 25,     // IEEE 754 single precision, low byte first
    TypeText = 29,      // UTF-16LE units
    TypeRaw8 = 31,      // eight raw bytes
    TypeAddress = 33,   // three bytes a, b, c
};

} // namespace delvo_nexil
