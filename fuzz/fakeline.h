#pragma once

// A serial line and a clock for the point's protocol without a port: the device that the
// protocol's serial port creates serves the bytes a fuzz input says the point sends, and the
// ticks of the device link advance only when the link waits. The program links this in place
// of the operating system's serial device and ticks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/address.h"

namespace kalvit_fuzz
{

struct FakeLineOptions
{
    // Gives every answer a right header checksum and, when its data block is whole, a right
    // data checksum, so that the input gets past them to the decoders.
    bool repairChecksums = false;
    // A read delivers at most this many bytes (0: all that wait), as a slow line would.
    std::size_t trickle = 0;
    // The device does not open.
    bool refuseOpen = false;
};

// The answers that the point sends, one after each complete request: each is a 14-byte header,
// then as many bytes as its data length asks (data block and checksum; with repaired checksums
// the data block alone), as far as the answers go. Past their end the point says nothing.
// Every request written is checked to be a well-formed frame to the expected point.
void StartFakeLine(const std::uint8_t* answers, std::size_t size, FakeLineOptions options,
                   const delvo_nexil::Address& point);

// The error code that the last answer served carries when it is an error answer (command 3
// with a code byte), else -1.
int LastErrorAnswerCode();

// The number of requests written since the start.
std::size_t RequestCount();

} // namespace kalvit_fuzz
