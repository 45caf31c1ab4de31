/*
 * Resets a PointInfo to its defaults and replaces its word list; the constructor calls Clear, so a
 * new record and a cleared one are alike.
 */
#include "device/pointinfo.h"

#include <algorithm>
#include <iterator>

void PointInfo::Clear()
{
    // -1 stands for no algorithm, as the point numbers its algorithms from 1.
    algorithm = -1;
    text27.clear();
    unitText.clear();
    text18.clear();
    version.clear();
    byte28 = 0xFF;
    params.clear();
    address = delvo_nexil::Address();
    std::copy(std::begin(DefaultRaw), std::end(DefaultRaw), raw12);
    std::copy(std::begin(DefaultRaw), std::end(DefaultRaw), raw13);
    std::copy(std::begin(DefaultRaw), std::end(DefaultRaw), raw31);
    byte14 = 0xFF;
    text11.clear();
    statusBits = StatusBits();
    word6 = 0x00FF;
    // The cleared list holds one entry, 0x00FF, not none.
    words7.assign(1, 0x00FF);
}

void PointInfo::SetWordList(const std::uint16_t* words, std::uint16_t count)
{
    // Copies count words from words; the list is empty when count is 0.
    words7.assign(words, words + count);
}
