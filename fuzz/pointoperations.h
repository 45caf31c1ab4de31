#pragma once

// The operations that the point fuzzer runs on a link, and the checks of what they give; the
// seed recorder runs the same operations against the simulated point.

#include <cstdint>

#include "device/address.h"
#include "device/serialportnexilprotocol.h"

namespace kalvit_fuzz
{

// The fuzz input's header: options, two operations and their arguments (see point_fuzzer.cpp).
constexpr std::size_t PointHeaderBytes = 7;

struct PointArguments
{
    std::uint8_t capacity;
    std::uint8_t expectedType;
    std::uint8_t variable;
    std::uint8_t write;
};

// The operations, chosen by a byte modulo their number.
enum PointOperation : std::uint8_t
{
    ReadDescription,
    // The description read, each parameter given its full text, the parameters written back.
    WriteDescriptionBack,
    ReadMeasureSample,
    ReadStatus,
    ReadStatusTable,
    ReadAlgorithms,
    // A read into a heap buffer of the capacity argument.
    ReadIntoBuffer,
    IdentifyPoint,
    // One write of the kind that the write argument chooses.
    WriteValue,
    ReadUnit,
    PointOperationCount,
};

// The address that every operation asks.
constexpr delvo_nexil::Address FuzzedPoint{1, 2, 3};

// Runs one operation (any byte chooses one) and checks what it gives; a failure leaves as a
// delvo_nexil::Exception.
void RunPointOperation(delvo_nexil::SerialPortNexilProtocol& link, std::uint8_t operation,
                       const PointArguments& arguments);

} // namespace kalvit_fuzz
