/*
 * Builds and parses the simulator's frames. Each frame has 10 header bytes (destination, source,
 * command, type, and a 16-bit data length, low byte first), then a 32-bit little-endian checksum
 * of those bytes. Only when there is data do the data and its own checksum follow. SimFrameReader
 * collects bytes through Feed and hands out one complete frame per Next call, dropping leading
 * bytes until a header checksum matches.
 */
#include "tests/sim/simframe.h"

#include <algorithm>

namespace kalvit_test
{

namespace
{

void PutLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::size_t DataLength(const std::uint8_t* header)
{
    // Bytes 8 and 9 hold the data length, low byte first; integer promotion keeps header[9] << 8
    // from losing bits.
    return header[8] | header[9] << 8;
}

} // namespace

std::uint32_t SimChecksum(const std::uint8_t* bytes, std::size_t count)
{
    // Pairs of bytes are taken big-endian; an odd leading byte seeds the sum.
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // With an odd count the first byte seeds the sum; for bytes a, b, c the sum starts at a and
    // then folds in the pair b, c.
    if (count % 2 == 1)
    {
        sum = bytes[0];
        i = 1;
    }
    for (; i < count; i += 2)
    {
        const std::uint32_t pair = std::uint32_t(bytes[i]) << 8 | bytes[i + 1];
        // Each step rotates the running sum left by 5 bits and XORs in the next 16-bit pair.
        sum = pair ^ (sum << 5 | sum >> 27);
    }
    return sum;
}

std::vector<std::uint8_t> EncodeSimFrame(const SimFrame& frame)
{
    std::vector<std::uint8_t> out(frame.destination.begin(), frame.destination.end());
    out.insert(out.end(), frame.source.begin(), frame.source.end());
    out.push_back(frame.command);
    out.push_back(frame.type);
    const std::size_t length = frame.data.size();
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    // The header checksum covers only the ten header bytes written so far.
    PutLittleEndian32(out, SimChecksum(out.data(), out.size()));
    if (length > 0)
    {
        out.insert(out.end(), frame.data.begin(), frame.data.end());
        PutLittleEndian32(out, SimChecksum(frame.data.data(), length));
    }
    return out;
}

void SimFrameReader::Feed(const std::uint8_t* bytes, std::size_t count)
{
    pending_.insert(pending_.end(), bytes, bytes + count);
}

std::optional<SimFrameReader::Result> SimFrameReader::Next()
{
    using namespace sim_wire;
    // Resynchronises by dropping one byte at a time until the first ten pending bytes match the
    // checksum in the four after them, so stray bytes before a frame are discarded.
    while (pending_.size() >= HeaderSize &&
           SimChecksum(pending_.data(), 10) != LittleEndian32(pending_.data() + 10))
        pending_.erase(pending_.begin());
    if (pending_.size() < HeaderSize)
        return std::nullopt;

    const std::size_t length = DataLength(pending_.data());
    // A frame without data has no data checksum. With length 3, the frame is HeaderSize + 3 +
    // ChecksumSize bytes; until that many are pending, Next waits for more.
    const std::size_t total = HeaderSize + (length > 0 ? length + ChecksumSize : 0);
    if (pending_.size() < total)
        return std::nullopt;

    Result result;
    // The raw bytes of the frame are kept alongside the decoded fields.
    result.bytes.assign(pending_.begin(), pending_.begin() + total);
    pending_.erase(pending_.begin(), pending_.begin() + total);
    const std::uint8_t* header = result.bytes.data();
    SimFrame& frame = result.frame;
    std::copy(header, header + 3, frame.destination.begin());
    std::copy(header + 3, header + 6, frame.source.begin());
    frame.command = header[6];
    frame.type = header[7];
    if (length > 0)
    {
        const std::uint8_t* data = header + HeaderSize;
        frame.data.assign(data, data + length);
        // A bad data checksum does not drop the frame; it is returned with dataChecksumOk false.
        result.dataChecksumOk = SimChecksum(data, length) == LittleEndian32(data + length);
    }
    return result;
}

} // namespace kalvit_test
