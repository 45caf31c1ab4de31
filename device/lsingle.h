#pragma once

#include <cstdint>

namespace delvo_nexil
{

// A packed decimal number m x 10^(e-2) in the low 16 bits of a 32-bit word: bits 15 to 10 hold
// the exponent e (6-bit two's complement), bits 9 to 0 the mantissa m. The upper 16 bits travel
// with the word but are no part of the number.
struct LSingle
{
    std::uint32_t word = 0;

    bool operator==(const LSingle& other) const { return word == other.word; }
    bool operator!=(const LSingle& other) const { return word != other.word; }
};

// Packs x into the low half of word, keeping its upper half. Zero, negative numbers and NaN pack
// as 0; magnitudes are clamped to 9.99e-31 .. 9.99e31.
void PackLSingle(float x, std::uint32_t& word);

// The number that the low half of word stands for, rounded to single precision.
float UnpackLSingle(std::uint32_t word);

} // namespace delvo_nexil
