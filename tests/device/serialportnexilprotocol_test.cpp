/*
 * Tests SerialPortNexilProtocol against the simulated point from PointLinkTest, and against a bare
 * PseudoTerminal for raw cases. Golden frames pin the exact bytes of identify, read and write
 * requests. Further cases check how each write type is encoded and which types are refused unsent.
 * Every failure must raise an Exception with a fixed code and message, set GetLastError, and leave
 * the link usable. Raw-line tests answer with cut or damaged bytes, or hang up the line, to check
 * header handling and that a dead line ends a request fast without busy polling. Read tests check
 * how much of an answer is copied and where texts end.
 */
#include "tests/device/pointlinktest.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "tests/sim/pseudoterminal.h"

using namespace delvo_nexil;
using Bytes = std::vector<std::uint8_t>;
using kalvit_test::Fault;
using kalvit_test::FaultSpec;
using kalvit_test::SimValue;

namespace
{

// All-ones target address; the simulated point answers requests sent to it.
const Address broadcast{255, 255, 255};

class ProtocolFrames : public PointLinkTest
{
};

TEST_F(ProtocolFrames, IdentifyRequestIsTheGoldenFrame)
{
    Address answeredFrom{0, 0, 0};
    // With an out address, Identify fills it with the address that the answer came from.
    link.Identify(broadcast, &answeredFrom);
    const auto requests = point.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].frame, (Bytes{0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x04, 0x00, 0x00, 0x00,
                                        0x0F, 0x04, 0x74, 0x80}));
    EXPECT_EQ(answeredFrom, pointAddress);
    // A second Identify, this time to the point's own address, must also complete without raising.
    link.Identify(pointAddress);
}

TEST_F(ProtocolFrames, ReadRequestIsTheGoldenFrame)
{
    point.Set(24, SimValue::Word(0x8001));
    std::uint16_t status = 0;
    // ReadStatusWord is answered from variable 24, set just above.
    link.ReadStatusWord(broadcast, status);
    EXPECT_EQ(status, 0x8001);
    EXPECT_EQ(point.Requests().at(0).frame,
              (Bytes{0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01, 0x06, 0x05, 0x01, 0x00, 0xAF, 0x45, 0x74,
                     0x80, 0x18, 0x18, 0x00, 0x00, 0x00}));
}

TEST_F(ProtocolFrames, WriteRequestIsTheGoldenFrame)
{
    point.Set(21, SimValue::Byte(1));
    // The write to variable 21 changes the point's stored byte from 1 to 3.
    link.WriteAlgorithm(pointAddress, 3);
    EXPECT_EQ(point.Requests().at(0).frame,
              (Bytes{0x01, 0x02, 0x03, 0x01, 0x01, 0x01, 0x08, 0x01, 0x02, 0x00,
                     0x20, 0x86, 0xA5, 0x11, 0x15, 0x03, 0x03, 0x15, 0x00, 0x00}));
    EXPECT_EQ(point.Get(21), SimValue::Byte(3));
}

struct WriteCase
{
    std::uint8_t type;
    boost::any value;
    Bytes valueBytes;
};

TEST_F(ProtocolFrames, WritesEncodeEveryTypeLowByteFirst)
{
    // Each row gives a type code, a value and the data bytes expected after variable number 40.
    // Integers go low byte first. Type 13 takes a float or an LSingle, the latter sent as its
    // word, low byte first. Type 29 sends 16-bit units ended by a zero unit, so an empty string is
    // the terminator alone.
    const WriteCase cases[] = {
        {1, std::uint8_t(0xAB), {0xAB}},
        {5, std::uint16_t(0x1234), {0x34, 0x12}},
        {11, std::int32_t(-2), {0xFE, 0xFF, 0xFF, 0xFF}},
        {13, 1.0f, {0xE8, 0xFF, 0x00, 0x00}},
        {13, LSingle{0xABCD0805}, {0x05, 0x08, 0xCD, 0xAB}},
        {25, 1.0f, {0x00, 0x00, 0x80, 0x3F}},
        {29, wxString(L"A\u03A9"), {0x41, 0x00, 0xA9, 0x03, 0x00, 0x00}},
        {29, wxString(), {0x00, 0x00}},
        {31, std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {33, Address{10, 20, 30}, {10, 20, 30}},
    };
    point.Set(40, SimValue::Byte(0));
    for (const WriteCase& c : cases)
    {
        link.WriteVariable(pointAddress, c.type, 40, c.value);
        const kalvit_test::SimRequest request = point.Requests().back();
        EXPECT_EQ(request.command, WriteCommand);
        EXPECT_EQ(request.type, c.type);
        // The data block is the variable number followed by the value bytes.
        Bytes data{40};
        data.insert(data.end(), c.valueBytes.begin(), c.valueBytes.end());
        EXPECT_EQ(request.data, data) << int(c.type);
        EXPECT_TRUE(request.dataChecksumOk);
    }
}

TEST_F(ProtocolFrames, TypesWithoutAWriteFormAreRefusedUnsent)
{
    // Types 0, 3, 17 and 99 have no write form; 25 with a byte and 1 with a float pair a known
    // type with a value of another kind.
    const std::pair<std::uint8_t, boost::any> cases[] = {
        {0, std::uint8_t(1)},  {3, std::uint8_t(1)},  {17, std::uint8_t(1)},
        {99, std::uint8_t(1)}, {25, std::uint8_t(1)}, {1, 1.0f},
    };
    for (const auto& entry : cases)
    {
        const std::uint8_t type = entry.first;
        EXPECT_EQ(CodeOf([&] { link.WriteVariable(pointAddress, type, 40, entry.second); }),
                  UnsupportedDataFormat)
            << int(type);
        EXPECT_EQ(link.GetLastError(), UnsupportedDataFormat);
    }
    // None of the refused writes may reach the line.
    EXPECT_TRUE(point.Requests().empty());
}

TEST_F(ProtocolFrames, LongTextsAreWrittenWithAtMost16383Units)
{
    point.Set(40, SimValue::Text(""));
    // 20000 units are cut to 16383 and ended by a zero unit: 1 byte of variable number, 2 × 16383
    // = 32766 bytes of text and 2 of terminator, 32769 in all.
    link.WriteVariable(pointAddress, 29, 40, wxString(20000, 'x'));
    const Bytes data = LastRequestData();
    ASSERT_EQ(data.size(), 1u + 2 * 16383 + 2);
    // The fourth-last byte is the low byte of the last 'x' unit, and the last two bytes are the
    // zero unit.
    EXPECT_EQ(data[data.size() - 4], 'x');
    EXPECT_EQ(data[data.size() - 2], 0);
    EXPECT_EQ(data[data.size() - 1], 0);
}

struct FailureCase
{
    FaultSpec fault;
    std::uint32_t code;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << "code " << std::hex << c.code << std::dec << " " << c.message;
}

class RequestFailures : public PointLinkTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(RequestFailures, RaiseTheirCodeAndLeaveTheLinkUsable)
{
    const FailureCase& c = GetParam();
    point.Set(40, SimValue::Word(0x1234));
    // FailNextRequest spoils only the next answer, so the second read below gets a good one.
    point.FailNextRequest(c.fault);
    std::uint8_t value[2] = {0, 0};
    try
    {
        link.ReadVariable(pointAddress, 5, 40, value, sizeof value);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(e.GetMessage(), c.message);
        // The raising source file is recorded by name only, without a directory.
        EXPECT_EQ(e.GetSourceFile().ToStdString(), "serialportnexilprotocol.cpp");
    }
    EXPECT_EQ(link.GetLastError(), c.code);
    // A failed read must not write into the destination.
    EXPECT_EQ(value[0], 0);

    EXPECT_EQ(link.ReadVariable(pointAddress, 5, 40, value, sizeof value), 2u);
    EXPECT_EQ(value[0], 0x34);
    EXPECT_EQ(link.GetLastError(), NoError);
}

// Error answers pass their code through, and 9 and 255 get the generic message. Any wrong answer
// type becomes code 2. Transport failures use the codes from 0xF00 upward named in each row.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestFailures,
    testing::Values(FailureCase{{Fault::NoAnswer, 0}, 0xF00, "No answer"},
                    FailureCase{{Fault::TruncatedAnswer, 0}, 0xF01, "Not all data received"},
                    FailureCase{
                        {Fault::BadHeaderChecksum, 0}, 3, "Package header structure corrupted"},
                    FailureCase{{Fault::BadDataChecksum, 0}, 7, "Package data corrupted"},
                    FailureCase{{Fault::ErrorAnswer, 1}, 1, "Unsupported command"},
                    FailureCase{{Fault::ErrorAnswer, 4}, 4, "Unknown variable"},
                    FailureCase{{Fault::ErrorAnswer, 6}, 6, "Unit is busy and will answer later"},
                    FailureCase{{Fault::ErrorAnswer, 10}, 10, "Wrong \"Redirect\" package"},
                    FailureCase{{Fault::ErrorAnswer, 9}, 9, "Unknown error"},
                    FailureCase{{Fault::ErrorAnswer, 255}, 255, "Unknown error"},
                    FailureCase{{Fault::WrongType, 33}, 2, "Unsupported data format"},
                    FailureCase{{Fault::WrongType, 17}, 2, "Unsupported data format"},
                    FailureCase{{Fault::WrongType, 0}, 2, "Unsupported data format"},
                    FailureCase{{Fault::WrongType, 99}, 2, "Unsupported data format"},
                    FailureCase{{Fault::OversizedLength, 0}, 0xF05, "Buffer overflow"}));

TEST_F(PointLinkTest, AWrongHeaderChecksumWinsOverAnErrorAnswer)
{
    point.FailNextRequest({Fault::BadHeaderChecksum, 0});
    std::uint8_t value = 0;
    // The first read gets a damaged header and reports 3. The second read, of unset variable 77,
    // reports 4, the point's own error answer, which the damaged header had hidden.
    EXPECT_EQ(CodeOf([&] { link.ReadVariable(pointAddress, 1, 77, &value, 1); }), 3u);
    EXPECT_EQ(CodeOf([&] { link.ReadVariable(pointAddress, 1, 77, &value, 1); }), 4u);
}

TEST_F(PointLinkTest, AnErrorAnswerCarryingZeroIsNoError)
{
    point.FailNextRequest({Fault::ErrorAnswer, 0});
    // An error answer carrying 0 raises nothing and leaves NoError.
    EXPECT_EQ(CodeOf([&] { link.Identify(pointAddress); }), 0u);
    EXPECT_EQ(link.GetLastError(), NoError);
}

TEST_F(PointLinkTest, AFailedIdentifyLeavesTheOutAddress)
{
    // Only identify requests fail in this test.
    point.SetFault(kalvit_test::SimulatedPoint::IdentifyRequest, {Fault::ErrorAnswer, 5});
    Address answeredFrom{7, 7, 7};
    EXPECT_EQ(CodeOf([&] { link.Identify(broadcast, &answeredFrom); }), 5u);
    // A failed Identify must not touch the out address.
    EXPECT_EQ(answeredFrom, (Address{7, 7, 7}));
}

TEST(PointLinkClosed, RequestsOnAPortThatDidNotOpenGetNoAnswer)
{
    // A path that cannot be opened gives a closed link, and each request then fails with 0xF00
    // without blocking.
    SerialPortNexilProtocol link("/nonexistent/kalvit-tty");
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(CodeOf([&] { link.Identify(broadcast); }), 0xF00u);
    EXPECT_EQ(CodeOf([&] { link.WriteAlgorithm(broadcast, 1); }), 0xF00u);
    EXPECT_EQ(link.GetLastError(), 0xF00u);
}

// The code that a read of variable 40 raises when the line answers with these bytes. The test
// answers on the line itself, so that the answer can be any bytes and stop at any byte.
std::uint32_t CodeOfRawAnswer(const Bytes& answer)
{
    // A pseudo-terminal per call, so leftover bytes from one case cannot reach the next.
    kalvit_test::PseudoTerminal line;
    SerialPortNexilProtocol link(line.SlavePath().c_str());
    EXPECT_TRUE(link.IsOpen());
    std::thread point(
        [&]
        {
            // Waits for the 19-byte read request, the length of the golden read frame, before
            // answering.
            line.Receive(19, 2000);
            line.Send(answer);
        });
    std::uint8_t value[2] = {};
    const std::uint32_t code = CodeOf(
        [&] {
            link.ReadVariable(Address{1, 2, 3}, 5, 40, value, 2);
        });
    // Joined after the read returns, because the thread uses line and answer, which end with this
    // function.
    point.join();
    return code;
}

TEST(PointLinkRawLine, AnAnswerThatStopsAfterItsHeaderIsNoAnswer)
{
    const Bytes answer =
        kalvit_test::EncodeSimFrame({{1, 1, 1}, {1, 2, 3}, 7, 5, {40, 0x34, 0x12}});
    // Cut exactly after the header gives NoAnswer, one byte more gives NotAllDataReceived, and the
    // whole frame gives NoError.
    const std::pair<std::size_t, std::uint32_t> cases[] = {
        {kalvit_test::sim_wire::HeaderSize, NoAnswer},
        {kalvit_test::sim_wire::HeaderSize + 1, NotAllDataReceived},
        {answer.size(), NoError},
    };
    for (const auto& [sent, code] : cases)
        EXPECT_EQ(CodeOfRawAnswer(Bytes(answer.begin(), answer.begin() + sent)), code) << sent;
}

struct HeaderCase
{
    std::uint16_t length;
    bool damaged;
    std::uint32_t code;
};

TEST(PointLinkRawLine, ADamagedHeaderIsRefusedBeforeItsLengthIsBelieved)
{
    // A header alone: nothing of the data block it announces follows.
    const HeaderCase cases[] = {
        {32768, false, BufferOverflow}, {32768, true, HeaderCorrupted},
        {65535, true, HeaderCorrupted}, {300, true, HeaderCorrupted},
        {3, true, HeaderCorrupted},
    };
    for (const HeaderCase& c : cases)
    {
        Bytes header =
            kalvit_test::EncodeSimFrame({{1, 1, 1}, {1, 2, 3}, 7, 5, Bytes(c.length, 0)});
        // Only the header is kept; none of the announced data follows.
        header.resize(kalvit_test::sim_wire::HeaderSize);
        if (c.damaged)
            header[12] ^= 0x10;
        EXPECT_EQ(CodeOfRawAnswer(header), c.code) << c.length << (c.damaged ? " damaged" : "");
    }
}

// CPU time of the whole process, used to tell a blocking wait from a busy loop.
double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

struct HangUpCase
{
    bool beforeRequest;
    bool afterFailure; // a request went unanswered before the line went away
    std::size_t sent;  // answer bytes that arrive before the line goes away
    std::uint32_t code;
};

TEST(PointLinkRawLine, ALineThatGoesAwayEndsTheRequestAtOnceWithoutSpinning)
{
    const std::vector<std::uint8_t> answer =
        kalvit_test::EncodeSimFrame({{1, 1, 1}, {1, 2, 3}, 7, 5, {40, 0x34, 0x12}});
    // If beforeRequest is set, the line hangs up before the read starts. Otherwise the point
    // thread takes the request, sends c.sent answer bytes and hangs up 100 ms later. No answer
    // bytes give NoAnswer, and any partial answer gives NotAllDataReceived.
    const HangUpCase cases[] = {
        {true, false, 0, NoAnswer},
        {true, true, 0, NoAnswer},
        {false, false, 0, NoAnswer},
        {false, false, 7, NotAllDataReceived},
        {false, false, kalvit_test::sim_wire::HeaderSize + 1, NotAllDataReceived},
    };
    for (const HangUpCase& c : cases)
    {
        kalvit_test::PseudoTerminal line;
        SerialPortNexilProtocol link(line.SlavePath().c_str());
        ASSERT_TRUE(link.IsOpen());
        const std::string label =
            std::to_string(c.sent) + (c.afterFailure ? " after a failure" : "");
        std::uint8_t value[2] = {};
        // The next request then waits for that request's answer on a line that polls readable
        // for ever and cannot be flushed.
        if (c.afterFailure)
        {
            EXPECT_EQ(CodeOf(
                          [&] {
                              link.ReadVariable(Address{1, 2, 3}, 5, 40, value, 2);
                          }),
                      NoAnswer);
        }
        if (c.beforeRequest)
            line.HangUp();
        std::thread point(
            [&]
            {
                // With the line already hung up, the thread has nothing to do.
                if (c.beforeRequest)
                    return;
                line.Receive(19, 2000);
                line.Send(answer.data(), c.sent);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                line.HangUp();
            });
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CodeOf(
                      [&] {
                          link.ReadVariable(Address{1, 2, 3}, 5, 40, value, 2);
                      }),
                  c.code)
            << label;
        const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        point.join();
        // A read that kept polling the dead line would run until its 500 ms time-out, and a wait
        // for the failed request's answer until its limit, on a core.
        EXPECT_LT(tookMs, 500) << label;
        EXPECT_LT(cpu, 0.1) << label;
    }
}

struct CopyCase
{
    SimValue answer;
    std::size_t capacity;
    std::size_t copied;
    Bytes destination;
};

TEST_F(PointLinkTest, ReadsCopyWhatTheAnswerHasAndNeverPastTheDestination)
{
    // capacity is the destination size passed to ReadVariable, and copied is its expected return;
    // 0xEE marks bytes that must stay untouched.
    const CopyCase cases[] = {
        // Longer than the destination: cut.
        {SimValue::Bytes(1, {1, 2, 3, 4, 5, 6}), 4, 4, {1, 2, 3, 4, 0xEE, 0xEE}},
        {SimValue::Raw8({1, 2, 3, 4, 5, 6, 7, 8}), 5, 5, {1, 2, 3, 4, 5, 0xEE}},
        // A byte string may be empty.
        {SimValue::Bytes(1, {}), 6, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        // Longer than its type: the type decides.
        {SimValue::Bytes(11, {1, 2, 3, 4, 5, 6}), 6, 4, {1, 2, 3, 4, 0xEE, 0xEE}},
        {SimValue::Bytes(3, {1, 2, 3, 4, 5}), 6, 5, {1, 2, 3, 4, 5, 0xEE}},
    };
    for (const CopyCase& c : cases)
    {
        point.Set(40, c.answer);
        Bytes destination(6, 0xEE);
        // The request always asks for type 1, whatever type the answer carries.
        EXPECT_EQ(link.ReadVariable(pointAddress, 1, 40, destination.data(), c.capacity), c.copied)
            << int(c.answer.type);
        EXPECT_EQ(destination, c.destination) << int(c.answer.type);
    }
}

TEST_F(PointLinkTest, FixedSizeAnswersShorterThanTheirTypeAreRefused)
{
    // Answers whose data is shorter than their type needs, by fewer bytes or, with NoDataBlock,
    // none at all. Each must raise UnsupportedDataFormat and leave all 8 destination bytes as
    // 0xEE.
    const std::pair<SimValue, Fault> cases[] = {
        {SimValue::Bytes(5, {0x12}), Fault::None},
        {SimValue::Word(0x1234), Fault::NoDataBlock},
        {SimValue::Bytes(11, {1, 2, 3}), Fault::None},
        {SimValue::Bytes(13, {1}), Fault::None},
        {SimValue::Bytes(25, {}), Fault::None},
        {SimValue::Float(1.0f), Fault::NoDataBlock},
        {SimValue::Bytes(31, {1, 2, 3, 4, 5, 6, 7}), Fault::None},
    };
    for (const auto& [answer, fault] : cases)
    {
        point.Set(40, answer);
        if (fault != Fault::None)
            point.FailNextRequest({fault, 0});
        Bytes destination(8, 0xEE);
        EXPECT_EQ(CodeOf([&] { link.ReadVariable(pointAddress, 1, 40, destination.data(), 8); }),
                  UnsupportedDataFormat)
            << int(answer.type) << " with " << answer.bytes.size() << " bytes";
        EXPECT_EQ(link.GetLastError(), UnsupportedDataFormat);
        EXPECT_EQ(destination, Bytes(8, 0xEE));
    }
}

TEST_F(PointLinkTest, ExpectedTypeGoesOnlyIntoTheRequest)
{
    // The point answers a request for type 1 with a float. The answer's type decides the length,
    // so four bytes are copied and value[3] holds the high byte of 1.0f.
    point.Set(40, SimValue::Float(1.0f));
    std::uint8_t value[4] = {};
    EXPECT_EQ(link.ReadVariable(pointAddress, 1, 40, value, sizeof value), 4u);
    EXPECT_EQ(point.Requests().back().type, 1);
    EXPECT_EQ(value[3], 0x3F);
}

struct TextCase
{
    SimValue answer;
    wxString text;
};

TEST_F(PointLinkTest, TextsEndAtTheirZeroUnitOrTheEndOfTheData)
{
    // Texts are 16-bit units. They end at the first zero unit, or at the end of the data, where a
    // trailing odd byte is dropped. An unpaired surrogate becomes U+FFFD, and the length is
    // capped, so 1500 units give 1023.
    const TextCase cases[] = {
        {SimValue::Text("Bq"), "Bq"},
        {SimValue::Text("\xCE\xA9m\xC2\xB2"), wxString::FromUTF8("\xCE\xA9m\xC2\xB2")},
        {SimValue::Text("\xF0\x9F\x98\x80"), wxString::FromUTF8("\xF0\x9F\x98\x80")},
        {SimValue::Bytes(29, {'A', 0, 'B', 0}), "AB"},
        {SimValue::Bytes(29, {'A', 0, 0, 0, 'B', 0}), "A"},
        {SimValue::Bytes(29, {'A', 0, 'B'}), "A"},
        {SimValue::Bytes(29, {0x00, 0xD8, 'A', 0}), wxString(wxUniChar(0xFFFD)) + "A"},
        {SimValue::Bytes(29, {}), ""},
        {SimValue::Text(std::string(1500, 'u')), wxString(1023, 'u')},
    };
    PointInfo info;
    for (const TextCase& c : cases)
    {
        point.Set(17, c.answer);
        // ReadUnitText is answered from variable 17 and fills info.unitText.
        link.ReadUnitText(pointAddress, info);
        EXPECT_EQ(info.unitText, c.text);
    }
    // The request asks for type 29 whatever type the answer was set with.
    EXPECT_EQ(point.Requests().back().type, 29);
}

} // namespace
