/*
 * Stands in for the serial device and the clock of the point's protocol, through one global Line
 * that StartFakeLine resets, together with the ticks, before each input. Every complete request
 * the protocol writes is checked, counted and answered by ServeAnswer, which moves the next answer
 * from the input into the pending bytes that Read hands out. A request must come as its 14-byte
 * header alone, then, when its length is not zero, as its data block and checksum in one further
 * write, with no read between the two. Ticks move only when bytes are delivered, when a read or
 * wait finds nothing, or on SleepMs.
 */
#include "fakeline.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "device/datatype.h"
#include "device/framechecksum.h"
#include "device/littleendian.h"
#include "device/serialdevice.h"
#include "device/ticks.h"
#include "fuzzsupport.h"

namespace kalvit_fuzz
{

namespace
{

// A header is destination (3 bytes), source (3), command, type, a 16-bit data length and a 32-bit
// checksum over the first 10 bytes; a data block is followed by its own 4-byte checksum.
constexpr std::size_t HeaderSize = 14;
constexpr std::size_t ChecksumSize = 4;
// A text written by the protocol holds at most this many units before its zero unit.
constexpr std::size_t MaxWrittenTextUnits = 16383;

// Starts close to the wrap-around of the 32-bit ticks, so that most inputs cross it.
constexpr std::uint32_t StartTicks = 0xFFFFFFFFu - 3000u;

// The whole state of the fake, shared by every device that CreateSerialDevice makes, since the
// device class holds none of its own.
struct Line
{
    // The input's answers, not owned; used counts the bytes already served and never exceeds size.
    const std::uint8_t* answers = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
    FakeLineOptions options;
    delvo_nexil::Address point;
    // The bytes of the served answer that are not read yet; serving the next answer replaces
    // whatever is left.
    std::deque<std::uint8_t> pending;
    int lastErrorAnswerCode = -1;
    std::size_t requests = 0;
    // A request whose header has been written and whose data block is still to come.
    std::vector<std::uint8_t> header;
    bool open = false;
    // Kept so that a read that finds nothing advances the ticks by the time-out the protocol set.
    delvo_nexil::SerialTimeouts timeouts;
    delvo_nexil::SerialLine serialLine;
};

Line line;
std::uint32_t ticks = StartTicks;

// Appends up to count answer bytes and returns how many there were: fewer near the end of the
// input, 0 once all are used.
std::size_t Take(std::vector<std::uint8_t>& to, std::size_t count)
{
    const std::size_t taken = std::min(count, line.size - line.used);
    to.insert(to.end(), line.answers + line.used, line.answers + line.used + taken);
    line.used += taken;
    return taken;
}

// Puts the point's next answer on the line.
void ServeAnswer()
{
    std::vector<std::uint8_t> frame;
    if (Take(frame, HeaderSize) == HeaderSize)
    {
        // Bytes 10 to 13 are overwritten with the checksum of bytes 0 to 9.
        if (line.options.repairChecksums)
            delvo_nexil::StoreLittleEndian32(delvo_nexil::FrameChecksum(frame.data(), 10),
                                             frame.data() + 10);
        const std::size_t dataLength = delvo_nexil::LoadLittleEndian16(frame.data() + 8);
        // With repair the input holds the data block alone, and its checksum is computed and
        // appended only when the block is whole; without repair the input's own checksum bytes
        // follow. Example: length 5 takes 5 bytes and adds 4 with repair, and takes 9 without.
        if (dataLength > 0 && line.options.repairChecksums)
        {
            if (Take(frame, dataLength) == dataLength)
            {
                std::uint8_t checksum[ChecksumSize];
                delvo_nexil::StoreLittleEndian32(
                    delvo_nexil::FrameChecksum(frame.data() + HeaderSize, dataLength), checksum);
                frame.insert(frame.end(), checksum, checksum + ChecksumSize);
            }
        }
        else if (dataLength > 0)
            Take(frame, dataLength + ChecksumSize);
        // Command 3 with at least two data bytes is an error answer, and its code is the second
        // data byte, frame[15].
        const bool errorAnswer = frame[6] == 3 && frame.size() > HeaderSize + 1;
        line.lastErrorAnswerCode = errorAnswer ? frame[HeaderSize + 1] : -1;
    }
    // Replaces what was still pending; a header cut short by the end of the answers goes out as
    // the bytes that were left, unchecked and unrepaired.
    line.pending.assign(frame.begin(), frame.end());
}

// The data length that a write request of the type has, or 0 when only the content can tell.
std::size_t WriteLength(std::uint8_t type)
{
    // Text and every type not listed give 0; CheckHeader then checks a text write by its own rule
    // and fails any other.
    switch (type)
    {
    case delvo_nexil::TypeByte:
        return 2;
    case delvo_nexil::TypeWord:
        return 3;
    case delvo_nexil::TypeInteger:
    case delvo_nexil::TypeLSingle:
    case delvo_nexil::TypeFloat:
        return 5;
    case delvo_nexil::TypeRaw8:
        return 9;
    case delvo_nexil::TypeAddress:
        return 4;
    default:
        return 0;
    }
}

void CheckHeader(const std::uint8_t* header)
{
    const delvo_nexil::Address destination{header[0], header[1], header[2]};
    // The destination in bytes 0 to 2 must be the point given to StartFakeLine, and the source in
    // bytes 3 to 5 must be 1.1.1.
    Require(destination == line.point, "a request goes to the point asked");
    Require(header[3] == 1 && header[4] == 1 && header[5] == 1, "a request comes from 1.1.1");
    Require(delvo_nexil::FrameChecksum(header, 10) == delvo_nexil::LoadLittleEndian32(header + 10),
            "a request's header checksum is right");
    const std::uint8_t command = header[6];
    const std::uint8_t type = header[7];
    const std::size_t length = delvo_nexil::LoadLittleEndian16(header + 8);
    switch (command)
    {
    case 4:
        Require(type == 0 && length == 0, "an identify request has no type and no data");
        break;
    case 6:
        Require(length == 1, "a read request carries the variable number alone");
        break;
    case 8:
        // A text write's length is 1 plus two bytes per unit, its zero unit included: one unit and
        // the zero unit give 5, and the most allowed is 1 + 2 * 16384 = 32769, so the length is
        // odd and at least 3.
        if (type == delvo_nexil::TypeText)
            Require(length >= 3 && length % 2 == 1 && length <= 1 + 2 * (MaxWrittenTextUnits + 1),
                    "a text write carries whole units within the written room");
        else
            Require(WriteLength(type) != 0 && length == WriteLength(type),
                    "a write request's data length is its type's, type " + std::to_string(type));
        break;
    default:
        Require(false,
                "a request's command is identify, read or write: " + std::to_string(command));
    }
}

void CheckDataBlock(const std::uint8_t* block, std::size_t count)
{
    // The length comes from the kept header, and the block write must be exactly the data and its
    // 4-byte checksum.
    const std::size_t length = delvo_nexil::LoadLittleEndian16(line.header.data() + 8);
    Require(count == length + ChecksumSize, "a request's data block follows its header whole");
    Require(delvo_nexil::FrameChecksum(block, length) ==
                delvo_nexil::LoadLittleEndian32(block + length),
            "a request's data checksum is right");
    // The last two data bytes of a text write form its zero unit.
    if (line.header[6] == 8 && line.header[7] == delvo_nexil::TypeText)
        Require(block[length - 1] == 0 && block[length - 2] == 0,
                "a written text ends with a zero unit");
}

void Written(const std::uint8_t* bytes, std::size_t count)
{
    // With no header kept, this write starts a new request.
    if (line.header.empty())
    {
        Require(count == HeaderSize, "a request starts with its header alone");
        CheckHeader(bytes);
        ++line.requests;
        // A request without data is answered at once; one with data keeps its header until its
        // block arrives in the next write.
        if (delvo_nexil::LoadLittleEndian16(bytes + 8) == 0)
            ServeAnswer();
        else
            line.header.assign(bytes, bytes + count);
        return;
    }
    CheckDataBlock(bytes, count);
    line.header.clear();
    ServeAnswer();
}

class FakeSerialDevice : public delvo_nexil::SerialDevice
{
public:
    bool Open(const std::string&) override
    {
        line.open = !line.options.refuseOpen;
        return line.open;
    }
    bool GetLine(delvo_nexil::SerialLine& serialLine) override
    {
        serialLine = line.serialLine;
        return true;
    }
    bool ApplyLine(const delvo_nexil::SerialLine& serialLine) override
    {
        line.serialLine = serialLine;
        return true;
    }
    void ApplyTimeouts(const delvo_nexil::SerialTimeouts& timeouts) override
    {
        line.timeouts = timeouts;
    }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        // The protocol must not read between a header and its data block.
        Require(line.header.empty(), "nothing is read while a request is half written");
        // A closed line delivers nothing and takes no time.
        if (!line.open)
            return 0;
        // Example: with trickle 3, 14 bytes pending and 20 asked, 3 come and the ticks advance by
        // 3 plus the read interval.
        std::size_t delivered = std::min(count, line.pending.size());
        if (line.options.trickle > 0)
            delivered = std::min(delivered, line.options.trickle);
        // Example: a read constant of 100 and 2 per byte with 10 bytes asked add 120 ticks.
        if (delivered == 0)
        {
            // Nothing comes: the read waits out its whole time-out.
            ticks += static_cast<std::uint32_t>(line.timeouts.readConstant +
                                                line.timeouts.readPerByte * count);
            return 0;
        }
        std::copy_n(line.pending.begin(), delivered, static_cast<std::uint8_t*>(buffer));
        line.pending.erase(line.pending.begin(), line.pending.begin() + delivered);
        // About a millisecond a byte at 9600 baud, and the gap that ends a read that got less.
        ticks += static_cast<std::uint32_t>(delivered +
                                            (delivered < count ? line.timeouts.readInterval : 0));
        return delivered;
    }
    bool Write(const void* bytes, std::size_t count) override
    {
        if (!line.open)
            return false;
        Written(static_cast<const std::uint8_t*>(bytes), count);
        return true;
    }
    bool Drain() override { return true; }
    bool DiscardInput() override
    {
        line.pending.clear();
        return true;
    }
    // A negative time counts as 0.
    bool WaitForInput(int timeoutMs) override
    {
        if (line.open && !line.pending.empty())
            return true;
        // Nothing comes: the wait lasts its whole time.
        ticks += static_cast<std::uint32_t>(std::max(timeoutMs, 0));
        return false;
    }
    int ClearErrors() override { return 0; }
    // Closing keeps the pending bytes, but a Read on the closed line returns 0 until it opens
    // again.
    void Close() override { line.open = false; }
};

} // namespace

// Resets every field of the line, so nothing of the last input carries over; the answers must stay
// valid while the link runs.
void StartFakeLine(const std::uint8_t* answers, std::size_t size, FakeLineOptions options,
                   const delvo_nexil::Address& point)
{
    line = Line();
    line.answers = answers;
    line.size = size;
    line.options = options;
    line.point = point;
    ticks = StartTicks;
}

int LastErrorAnswerCode()
{
    return line.lastErrorAnswerCode;
}

std::size_t RequestCount()
{
    return line.requests;
}

} // namespace kalvit_fuzz

namespace delvo_nexil
{

// Every device returned shares the one line, so a second device sees the first one's pending bytes
// and half-written request.
std::unique_ptr<SerialDevice> CreateSerialDevice()
{
    return std::make_unique<kalvit_fuzz::FakeSerialDevice>();
}

// Starting 3000 below the 32-bit limit, the count wraps to 0 after 3001 ms of fake time.
std::uint32_t GetTickCountMs()
{
    return kalvit_fuzz::ticks;
}

// A zero or negative sleep leaves the clock as it is.
void SleepMs(int milliseconds)
{
    if (milliseconds > 0)
        kalvit_fuzz::ticks += static_cast<std::uint32_t>(milliseconds);
}

} // namespace delvo_nexil
