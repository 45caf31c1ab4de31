/*
 * Checks a simulated field point from the device's side of its line. Frames are first encoded and
 * parsed against fixed byte sequences. Then a DeviceLine, opened on the point's device path, sends
 * requests and collects whatever answer arrives before the line goes quiet. Each test sets the
 * point up first (address, variables, status bits, faults, measure sequence) and only then opens
 * the line. It then checks both the bytes on the line and what the point recorded or holds. Every
 * frame here has one layout: three bytes of destination, three of source, command, type, a
 * two-byte little-endian data length, a four-byte header checksum over the first ten bytes, then
 * the data and a four-byte data checksum.
 */
#include "tests/sim/simulatedpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace kalvit_test;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// The device side of the line, kept as plain as possible so that it checks the point's bytes.
class DeviceLine
{
public:
    // O_NOCTTY keeps the opened terminal from becoming the test process's controlling terminal.
    explicit DeviceLine(const std::string& path) : fd(open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        termios raw{};
        tcgetattr(fd, &raw);
        // Raw mode turns off echo, line buffering and byte translation, so every byte the point
        // sends arrives unchanged.
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
    }
    ~DeviceLine() { close(fd); }

    void Send(const Bytes& bytes)
    {
        // A short write fails the test, since a partial request would leave the point waiting for
        // the rest.
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    // Everything that arrives until the line stays quiet for quietMs.
    Bytes Receive(int quietMs = 150)
    {
        Bytes received;
        pollfd waiting{fd, POLLIN, 0};
        // Each pass waits up to quietMs for more bytes, so the call ends only after a full quiet
        // interval; with nothing sent at all it returns empty after quietMs.
        while (poll(&waiting, 1, quietMs) > 0)
        {
            std::uint8_t chunk[256];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            // End of file or a read error ends the collection with what has arrived so far.
            if (got <= 0)
                break;
            received.insert(received.end(), chunk, chunk + got);
        }
        return received;
    }

    Bytes Ask(const Bytes& request)
    {
        // The answer is taken as everything that follows within the default quiet window, so a
        // missing answer reads as an empty vector.
        Send(request);
        return Receive();
    }

private:
    int fd;
};

// The destination 255, 255, 255 is answered even after the point's address is changed, as the
// first point test shows. The data is only the variable number.
Bytes Read(std::uint8_t variable, std::uint8_t expectedType = 1)
{
    return EncodeSimFrame({{255, 255, 255}, {1, 1, 1}, sim_wire::Read, expectedType, {variable}});
}

// Little-endian: bytes {1, 0, 0, 0x80} give 0x80000001. The top byte is widened before its shift
// by 24 so that the shift does not run into the sign bit of int.
std::uint32_t Le32(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

} // namespace

TEST(SimFrameTest, ChecksumsAndFramesMatchTheKnownBytes)
{
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(SimChecksum(abc, 3), 0x6E43u);
    // A zero length gives 0 whatever the pointer.
    EXPECT_EQ(SimChecksum(abc, 0), 0u);

    struct Case
    {
        SimFrame frame;
        Bytes bytes;
    };
    const Case cases[] = {
        {{{255, 255, 255}, {1, 1, 1}, 4, 0, {}},
         {0xFF, 0xFF, 0xFF, 1, 1, 1, 4, 0, 0, 0, 0x0F, 0x04, 0x74, 0x80}},
        {{{255, 255, 255}, {1, 1, 1}, 6, 5, {24}},
         {0xFF, 0xFF, 0xFF, 1, 1, 1, 6, 5, 1, 0, 0xAF, 0x45, 0x74, 0x80, 0x18, 0x18, 0, 0, 0}},
        {{{1, 2, 3}, {1, 1, 1}, 8, 1, {21, 3}},
         {1, 2, 3, 1, 1, 1, 8, 1, 2, 0, 0x20, 0x86, 0xA5, 0x11, 0x15, 3, 3, 0x15, 0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EncodeSimFrame(c.frame), c.bytes);
        SimFrameReader reader;
        // A stray byte ahead of the frame: the reader must skip it, because the frame it returns
        // has exactly the encoded bytes.
        Bytes noisy = {0x55};
        noisy.insert(noisy.end(), c.bytes.begin(), c.bytes.end());
        reader.Feed(noisy.data(), noisy.size());
        const auto result = reader.Next();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bytes, c.bytes);
        EXPECT_EQ(result->frame.data, c.frame.data);
    }
}

TEST(SimulatedPointTest, AnswersIdentifyReadsAndWritesAsAPoint)
{
    SimulatedPoint point;
    point.SetAddress({7, 8, 9});
    point.Set(21, SimValue::Byte(2));
    point.SetStatusBits({{"First", 1}, {"Second", -1}});
    DeviceLine line(point.DevicePath());

    // The same identify frame as the first case above.
    const Bytes identify =
        line.Ask({0xFF, 0xFF, 0xFF, 1, 1, 1, 4, 0, 0, 0, 0x0F, 0x04, 0x74, 0x80});
    ASSERT_EQ(identify.size(), 14u);
    // The answer swaps the request's addresses: the requester 1, 1, 1 as destination and the
    // point's own address 7, 8, 9 as source.
    EXPECT_EQ(Bytes(identify.begin(), identify.begin() + 6), (Bytes{1, 1, 1, 7, 8, 9}));
    EXPECT_EQ(Le32(identify, 10), SimChecksum(identify.data(), 10));

    // Unknown variable: error answer 4; a wrong data checksum: error answer 7.
    Bytes answer = line.Ask(Read(99));
    // An error answer is 20 bytes: the 14-byte header, two data bytes and the data checksum, with
    // the error code in the second data byte.
    ASSERT_EQ(answer.size(), 20u);
    EXPECT_EQ(answer[6], sim_wire::ErrorAnswer);
    EXPECT_EQ(answer[15], 4);
    Bytes damaged = Read(21);
    // Flipping the last bit of the data checksum leaves the header valid, so the point answers
    // with error 7 rather than staying silent.
    damaged.back() ^= 1;
    answer = line.Ask(damaged);
    ASSERT_EQ(answer.size(), 20u);
    EXPECT_EQ(answer[15], 7);

    answer =
        line.Ask({1, 2, 3, 1, 1, 1, 8, 1, 2, 0, 0x20, 0x86, 0xA5, 0x11, 0x15, 3, 3, 0x15, 0, 0});
    // Neither the point's address nor the broadcast address, so nothing is sent back; the request
    // is still recorded, as requests[3] shows below.
    EXPECT_TRUE(answer.empty()) << "a request to another address is not answered";
    answer = line.Ask(EncodeSimFrame({{7, 8, 9}, {1, 1, 1}, sim_wire::Write, 1, {21, 3}}));
    ASSERT_GE(answer.size(), 14u);
    EXPECT_NE(answer[6], sim_wire::ErrorAnswer);
    EXPECT_EQ(point.Get(21), SimValue::Byte(3));

    // The selection write chooses the bit whose text and severity the next reads give.
    line.Ask(EncodeSimFrame({{7, 8, 9}, {1, 1, 1}, sim_wire::Write, 1, {251, 1}}));
    // The wire value 1 selects the second entry of the table, so SelectedStatusBit reports 2.
    EXPECT_EQ(point.SelectedStatusBit(), 2);
    answer = line.Ask(Read(251, sim_wire::TypeText));
    // The text is the data after the 15-byte prefix, without the 4-byte checksum, typed by the
    // answer's type byte.
    EXPECT_EQ(SimValue::Bytes(answer[7], Bytes(answer.begin() + 15, answer.end() - 4)).AsText(),
              "Second");
    EXPECT_EQ(line.Ask(Read(249))[6], sim_wire::ErrorAnswer);

    const std::vector<SimRequest> requests = point.Requests();
    // Eight requests: identify, read 99, the damaged read, the one to another address, the two
    // writes and the reads of 251 and 249.
    ASSERT_EQ(requests.size(), 8u);
    EXPECT_EQ(requests[0].command, sim_wire::Identify);
    EXPECT_EQ(requests[0].variable, -1);
    EXPECT_EQ(requests[0].answer, identify);
    EXPECT_TRUE(requests[3].answer.empty());
    EXPECT_FALSE(requests[2].dataChecksumOk);
    EXPECT_EQ(requests[3].destination, (SimAddress{1, 2, 3}));
    EXPECT_EQ(requests[4].data, (Bytes{21, 3}));
    EXPECT_EQ(requests[4].frame.size(), 20u);
}

TEST(SimulatedPointTest, EachFaultShapesTheAnswer)
{
    SimulatedPoint point;
    point.Set(30, SimValue::Text("1.0"));
    DeviceLine line(point.DevicePath());
    const Bytes good = line.Ask(Read(30));
    // The 14-byte header, 9 data bytes and the 4-byte data checksum.
    ASSERT_EQ(good.size(), 14u + 9 + 4);

    struct Case
    {
        FaultSpec fault;
        std::size_t size;
        int changedByte; // the byte that differs from the good answer, -1 for none
    };
    const Case cases[] = {
        {{Fault::NoAnswer}, 0, -1},
        {{Fault::BadHeaderChecksum}, good.size(), 10},
        {{Fault::BadDataChecksum}, good.size(), int(good.size()) - 1},
        {{Fault::TruncatedAnswer}, 14 + 6, -1},
        {{Fault::WrongType, 25}, good.size(), 7},
    };
    for (const Case& c : cases)
    {
        point.SetFault(30, c.fault);
        const Bytes answer = line.Ask(Read(30));
        // Each fault replaces the previous one on variable 30, so every case is measured against
        // the same good answer.
        ASSERT_EQ(answer.size(), c.size) << int(c.fault.fault);
        // A changed type also changes the header checksum.
        for (std::size_t i = 0; i < answer.size(); ++i)
        {
            // Only the named byte may differ; for the wrong type, bytes 10 to 13 may differ as
            // well. A truncated answer must match the good one on the bytes it keeps.
            if (int(i) != c.changedByte && !(c.changedByte == 7 && i >= 10 && i < 14))
            {
                EXPECT_EQ(answer[i], good[i]) << int(c.fault.fault) << " byte " << i;
            }
        }
    }

    point.SetFault(30, {Fault::OversizedLength});
    const Bytes oversized = line.Ask(Read(30));
    ASSERT_EQ(oversized.size(), 14u);
    // Only a header arrives, with a length field of 32768 and a header checksum that still
    // matches.
    EXPECT_EQ(oversized[8] | oversized[9] << 8, 32768);
    EXPECT_EQ(Le32(oversized, 10), SimChecksum(oversized.data(), 10));

    point.SetFault(30, {Fault::ErrorAnswer, 6});
    EXPECT_EQ(line.Ask(Read(30))[15], 6);

    point.SetFault(30, {Fault::NoDataBlock});
    const Bytes bare = line.Ask(Read(30));
    ASSERT_EQ(bare.size(), 14u);
    EXPECT_EQ(Bytes(bare.begin(), bare.begin() + 8), Bytes(good.begin(), good.begin() + 8));
    // The header keeps the good answer's addresses, command and type, but with zero length and no
    // data checksum.
    EXPECT_EQ(bare[8] | bare[9] << 8, 0);
    EXPECT_EQ(Le32(bare, 10), SimChecksum(bare.data(), 10));

    // Nothing within the device's 500 ms, then the whole answer.
    point.SetFault(30, {Fault::LateAnswer});
    line.Send(Read(30));
    // Receive(500) waits out a full 500 ms of silence. The following Receive gets the complete
    // answer afterwards, byte for byte the good one.
    EXPECT_TRUE(line.Receive(500).empty());
    EXPECT_EQ(line.Receive(400), good);

    // Counted faults run out, the one-shot fault hits whatever comes next.
    point.ClearFaults();
    point.FailNextRequestsOf(30, 3, {Fault::NoAnswer});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(line.Ask(Read(30)).empty());
    // After its three uses the counted fault is gone and the good answer returns.
    EXPECT_EQ(line.Ask(Read(30)), good);
    point.FailNextRequest({Fault::ErrorAnswer, 5});
    EXPECT_EQ(line.Ask(Read(30))[15], 5);
    // The one-shot fault is spent on a single request.
    EXPECT_EQ(line.Ask(Read(30)), good);
}

TEST(SimulatedPointTest, StatusBitFaultHitsOnlyItsBit)
{
    SimulatedPoint point;
    point.SetStatusBits({{"a", 0}, {"b", 0}, {"c", 0}});
    // Bit 2 is the one the wire selects with value 1, as with SelectedStatusBit above, so only the
    // second write gets the error.
    point.SetStatusBitFault(2, StatusBitStep::Selection, {Fault::ErrorAnswer, 4});
    DeviceLine line(point.DevicePath());
    for (std::uint8_t bit = 0; bit < 3; ++bit)
    {
        const Bytes answer =
            line.Ask(EncodeSimFrame({{255, 255, 255}, {1, 1, 1}, sim_wire::Write, 1, {251, bit}}));
        ASSERT_GE(answer.size(), 14u);
        EXPECT_EQ(answer[6] == sim_wire::ErrorAnswer, bit == 1);
    }
}

TEST(SimulatedPointTest, MeasureCounterFollowsItsClock)
{
    SimulatedPoint point;
    // A zero period leaves the counter under the test's control: it starts at 1 with the first
    // pair and moves only on AdvanceMeasure.
    point.StartMeasure(MeasureSequence({{1.0f, 10.0f}, {2.0f, 20.0f}}),
                       std::chrono::milliseconds(0));
    EXPECT_EQ(point.MeasureCounter(), 1u);
    point.AdvanceMeasure();
    const SimValue sample = *point.Get(9);
    // Twelve bytes: the pair's two floats, then the counter as a little-endian 32-bit value, here
    // 2 after one advance.
    ASSERT_EQ(sample.bytes.size(), 12u);
    EXPECT_EQ(sample.type, sim_wire::TypeByte);
    EXPECT_EQ(SimValue::Bytes(25, Bytes(sample.bytes.begin(), sample.bytes.begin() + 4)).AsFloat(),
              2.0f);
    EXPECT_EQ(
        SimValue::Bytes(25, Bytes(sample.bytes.begin() + 4, sample.bytes.begin() + 8)).AsFloat(),
        20.0f);
    EXPECT_EQ(Le32(sample.bytes, 8), 2u);

    point.StartMeasure(MeasureSequence({{1.0f, 10.0f}}), std::chrono::milliseconds(20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With a 20 ms period the point advances by its own clock. The test polls every 5 ms for up to
    // 5 s, so a slow machine does not fail it.
    while (point.MeasureCounter() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(point.MeasureCounter(), 3u);
}

TEST(DemoPointTest, VariesItsMeasureAndStatusBitsOnlyWhenAsked)
{
    SimulatedPoint point;
    MakeDemoPoint(point);
    const auto valueOf = [](const SimValue& sample) {
        return SimValue::Bytes(25, Bytes(sample.bytes.begin(), sample.bytes.begin() + 4)).AsFloat();
    };

    // The tests' point: status word 0, and each sample as NoisyMeasure(100, 2, 1000) gives it.
    const SimMeasureSource steady = NoisyMeasure(100.0f, 2.0f, 1000.0f);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(point.Get(SimulatedPoint::StatusWordVariable), SimValue::Word(0));
        const SimValue sample = *point.Get(SimulatedPoint::MeasureVariable);
        EXPECT_EQ(valueOf(sample), steady(Le32(sample.bytes, 8)).value);
        point.AdvanceMeasure();
    }

    // From here the status word and the measure vary. The checks below hold across 200 samples
    // rather than fixing any one value.
    VaryDemoPoint(point, std::chrono::milliseconds(0));
    constexpr int Samples = 200;
    constexpr std::uint16_t TableBits = 0x07FF;  // the demo table's eleven bits
    constexpr std::uint16_t SevereBits = 0x01E0; // bits 6 to 9, severity 2
    std::uint16_t everSet = 0;
    std::uint16_t everClear = 0;
    int severeSamples = 0;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < Samples; ++i)
    {
        const SimValue status = *point.Get(SimulatedPoint::StatusWordVariable);
        ASSERT_EQ(status.type, sim_wire::TypeWord);
        const std::uint16_t word = status.AsWord();
        EXPECT_EQ(word & ~TableBits, 0) << "a bit outside the table at sample " << i;
        everSet |= word;
        // A bit counts as toggled once it has been seen both set and clear.
        everClear |= static_cast<std::uint16_t>(~word);
        severeSamples += (word & SevereBits) != 0;

        const SimValue sample = *point.Get(SimulatedPoint::MeasureVariable);
        // Reading does not advance the measure; only AdvanceMeasure does.
        EXPECT_EQ(*point.Get(SimulatedPoint::MeasureVariable), sample) << "read twice";
        const float value = valueOf(sample);
        EXPECT_NEAR(value, 100.0f, 2.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        point.AdvanceMeasure();
    }
    const std::uint16_t toggled = everSet & everClear;
    EXPECT_GE(std::bitset<16>(toggled).count(), 3u) << "bits set and cleared: " << toggled;
    EXPECT_NE(toggled & SevereBits, 0);
    EXPECT_GT(severeSamples, 0);
    EXPECT_LT(severeSamples, Samples / 4) << "severe now and then, not mostly";
    EXPECT_GT(highest - lowest, 2.0f) << "the measure varies around its value";

    // Over the line the status word is a 16-bit word like a point's.
    DeviceLine line(point.DevicePath());
    const Bytes answer = line.Ask(Read(SimulatedPoint::StatusWordVariable, sim_wire::TypeWord));
    // The header, three data bytes and the checksum, with the word little-endian in bytes 15 and
    // 16.
    ASSERT_EQ(answer.size(), 14u + 3 + 4);
    EXPECT_EQ(answer[7], sim_wire::TypeWord);
    EXPECT_EQ(answer[15] | answer[16] << 8,
              point.Get(SimulatedPoint::StatusWordVariable)->AsWord());
}
