#pragma once

// The simulated point's own frame codec. It is written apart from the device code on purpose: the
// device code is tested against it, so it must not share that code's mistakes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalvit_test
{

using SimAddress = std::array<std::uint8_t, 3>;

// Wire commands and data types as the point sees them.
namespace sim_wire
{
constexpr std::uint8_t ErrorAnswer = 3;
constexpr std::uint8_t Identify = 4;
constexpr std::uint8_t Read = 6;
constexpr std::uint8_t Write = 8;

constexpr std::uint8_t TypeNone = 0;
constexpr std::uint8_t TypeByte = 1;
constexpr std::uint8_t TypeByteString = 3;
constexpr std::uint8_t TypeWord = 5;
constexpr std::uint8_t TypeInt32 = 11;
constexpr std::uint8_t TypeLSingle = 13;
constexpr std::uint8_t TypeFloat = 25;
constexpr std::uint8_t TypeText = 29;
constexpr std::uint8_t TypeRaw8 = 31;
constexpr std::uint8_t TypeAddress = 33;

// The point's error codes that the simulated point answers with.
constexpr std::uint8_t UnsupportedCommand = 1;
constexpr std::uint8_t UnsupportedDataFormat = 2;
constexpr std::uint8_t HeaderCorrupted = 3;
constexpr std::uint8_t UnknownVariable = 4;
constexpr std::uint8_t DataCorrupted = 7;

constexpr std::size_t HeaderSize = 14;
constexpr std::size_t ChecksumSize = 4;
} // namespace sim_wire

std::uint32_t SimChecksum(const std::uint8_t* bytes, std::size_t count);

struct SimFrame
{
    SimAddress destination{};
    SimAddress source{};
    std::uint8_t command = 0;
    std::uint8_t type = 0;
    std::vector<std::uint8_t> data; // variable number first, then the value
};

// Header, then (when there is data) the data block and its checksum, all checksums correct.
std::vector<std::uint8_t> EncodeSimFrame(const SimFrame& frame);

// Gathers bytes from the line and cuts them into frames. Bytes that cannot start a frame (wrong
// header checksum) are dropped one at a time until a header fits again.
class SimFrameReader
{
public:
    struct Result
    {
        SimFrame frame;
        std::vector<std::uint8_t> bytes; // the whole frame as received
        bool dataChecksumOk = true;
    };

    void Feed(const std::uint8_t* bytes, std::size_t count);
    // The next complete frame, if one has arrived.
    std::optional<Result> Next();
    bool HasPartialFrame() const { return !pending_.empty(); }
    void DropPartialFrame() { pending_.clear(); }

private:
    std::vector<std::uint8_t> pending_;
};

} // namespace kalvit_test
