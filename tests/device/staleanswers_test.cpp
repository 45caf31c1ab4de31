/*
 * Checks that the serial protocol link never takes one request's answer for another's. A simulated
 * point is given answers and is then made to answer late or to send frames nobody asked for. Every
 * request after that must still get exactly its own answer. One test sends signals during the
 * waits that follow a late answer. Another drives a pseudo-terminal with steady noise to bound how
 * long a failed request and the next one may hold the line. Two tests use the fixture's point,
 * link and address, and the other three build their own.
 */
#include "tests/device/pointlinktest.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

#include "tests/sim/pseudoterminal.h"

using namespace delvo_nexil;
using Bytes = std::vector<std::uint8_t>;
using kalvit_test::Fault;
using kalvit_test::SimValue;

namespace
{

// The measure answer stored under request 9; the reader of request 9 below checks the three values
// it must yield.
const Bytes measureSample{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0x41, 0x05, 0x00, 0x00, 0x00};

// Answers are not matched to their requests: only the line discipline keeps them apart.
TEST_F(PointLinkTest, AfterALateAnswerEveryRequestGetsItsOwnAnswer)
{
    // Each request number gets an answer that its entry in the table below can tell apart from the
    // others.
    point.Set(24, SimValue::Word(0x1234));
    point.Set(9, SimValue::Bytes(1, measureSample));
    point.Set(17, SimValue::Text("Bq"));
    point.Set(21, SimValue::Byte(1));
    // Each request checks that what it got is its own answer.
    const std::pair<int, std::function<void()>> requests[] = {
        {24,
         [&]
         {
             std::uint16_t status = 0;
             link.ReadStatusWord(pointAddress, status);
             EXPECT_EQ(status, 0x1234);
         }},
        {9,
         [&]
         {
             float value = 0, pulses = 0;
             std::uint32_t counter = 0;
             link.ReadMeasure(pointAddress, value, pulses, counter);
             EXPECT_EQ(value, 1.0f);
             EXPECT_EQ(pulses, 10.0f);
             EXPECT_EQ(counter, 5u);
         }},
        {17,
         [&]
         {
             PointInfo info;
             link.ReadUnitText(pointAddress, info);
             EXPECT_EQ(info.unitText, "Bq");
         }},
        {21, [&] { link.WriteAlgorithm(pointAddress, 2); }},
        {kalvit_test::SimulatedPoint::IdentifyRequest,
         [&]
         {
             // Starts from an address unlike pointAddress, so the check proves that Identify
             // filled it in.
             Address answeredFrom{0, 0, 0};
             link.Identify(pointAddress, &answeredFrom);
             EXPECT_EQ(answeredFrom, pointAddress);
         }},
    };
    // Each round makes one request answer late, then runs the whole table from the top. The
    // requests after the late one must not take its answer, and the next round's first requests
    // must not take the answer of the table's last entry.
    for (const auto& late : requests)
    {
        point.FailNextRequestsOf(late.first, 1, {Fault::LateAnswer, 0});
        for (const auto& [key, request] : requests)
        {
            // Only the request that was made late is expected to end with NoAnswer; every other
            // one must end with NoError.
            EXPECT_EQ(CodeOf(request), key == late.first ? NoAnswer : NoError)
                << "request " << key << " after the late answer of " << late.first;
        }
    }
}

// The run pauses 200 ms after a failed poll before it polls again.
TEST_F(PointLinkTest, AnAnswerUpToASecondLateNeverPassesForTheNextRequest)
{
    point.Set(24, SimValue::Word(0x1234));
    point.Set(17, SimValue::Text("Bq"));
    const struct
    {
        int lateMs;
        int pauseMs;
    } cases[] = {{700, 0}, {900, 0}, {1000, 200}};
    for (const auto& c : cases)
    {
        point.FailNextRequestsOf(24, 1,
                                 {Fault::LateAnswer, static_cast<std::uint8_t>(c.lateMs / 10)});
        std::uint16_t status = 0;
        EXPECT_EQ(CodeOf([&] { link.ReadStatusWord(pointAddress, status); }), NoAnswer);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
        PointInfo info;
        EXPECT_EQ(CodeOf([&] { link.ReadUnitText(pointAddress, info); }), NoError)
            << c.lateMs << " ms late, " << c.pauseMs << " ms pause";
        EXPECT_EQ(info.unitText, "Bq") << c.lateMs << " ms late, " << c.pauseMs << " ms pause";
    }
}

// Written by the handler and read by the test body, so it is atomic.
std::atomic<int> caughtSignals{0};

void CountSignal(int)
{
    ++caughtSignals;
}

// The running program catches signals (the end signals, a child's exit) without restarting the
// calls they interrupt.
TEST(PointLinkSignals, ACaughtSignalCutsShortNoWaitAfterALateAnswer)
{
    // sa_flags stays zero, so SA_RESTART is not set and an interrupted call returns with EINTR
    // instead of restarting, as in the running program.
    struct sigaction counting = {};
    counting.sa_handler = CountSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGUSR1, &counting, &previous), 0);
    // Only this thread takes the signal: the point's thread and the sender start with it blocked.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    // Threads inherit the signal mask of the thread that creates them. Blocking SIGUSR1 here,
    // before the point and the sender start, keeps them from taking it.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, nullptr), 0);
    const pid_t self = getpid();
    // kill with 0 or a negative pid addresses groups of processes; the check keeps the sender
    // aimed at this process alone.
    ASSERT_GT(self, 1);
    std::atomic<bool> sending{false};
    std::atomic<bool> stop{false};
    {
        kalvit_test::SimulatedPoint point;
        point.Set(24, SimValue::Word(0x1234));
        point.Set(17, SimValue::Text("Bq"));
        std::thread sender(
            [&]
            {
                while (!stop)
                {
                    if (sending)
                        kill(self, SIGUSR1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                }
            });
        // Unblocked only after both threads exist, so that a signal sent to the process can reach
        // this thread alone.
        ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr), 0);
        SerialPortNexilProtocol link(point.DevicePath().c_str());
        const Address pointAddress{1, 2, 3};
        // Request 24 answers late, so its answer arrives while ReadUnitText is waiting, which is
        // the wait the signals must not cut short.
        point.FailNextRequestsOf(24, 1, {Fault::LateAnswer, 0});
        std::uint16_t status = 0;
        EXPECT_EQ(CodeOf([&] { link.ReadStatusWord(pointAddress, status); }), NoAnswer);
        // Reset after the first read, so the count covers only signals that came during
        // ReadUnitText.
        caughtSignals = 0;
        sending = true;
        PointInfo info;
        EXPECT_EQ(CodeOf([&] { link.ReadUnitText(pointAddress, info); }), NoError);
        sending = false;
        EXPECT_EQ(info.unitText, "Bq");
        EXPECT_GT(caughtSignals, 0) << "no signal reached the waits";
        // A second status read shows that the link still works after the interrupted waits.
        EXPECT_EQ(CodeOf([&] { link.ReadStatusWord(pointAddress, status); }), NoError);
        EXPECT_EQ(status, 0x1234);
        // The sender must be stopped and joined before the point is destroyed at the end of the
        // block.
        stop = true;
        sender.join();
    }
    // The handler is put back only after the sender has been joined, so no signal from it can
    // arrive without a handler.
    sigaction(SIGUSR1, &previous, nullptr);
}

// A point that was frozen and resumes sends the answers it still owed.
TEST(PointLinkStaleInput, AnswersThatWaitInTheLineAreNotTakenForTheNextAnswer)
{
    // One encoded frame, sent twice without a request. The read below must still return the
    // point's 0x1234 and take nothing from this frame.
    const Bytes stale = kalvit_test::EncodeSimFrame({{1, 1, 1}, {1, 2, 3}, 7, 5, {24, 0x21, 0x43}});
    // The stale frames reach the line either before the port opens, or after one exchange and
    // between two requests.
    for (const bool beforeOpen : {true, false})
    {
        kalvit_test::SimulatedPoint point;
        point.Set(24, SimValue::Word(0x1234));
        const Address pointAddress{1, 2, 3};
        std::unique_ptr<SerialPortNexilProtocol> link;
        const auto openLink = [&]
        { link = std::make_unique<SerialPortNexilProtocol>(point.DevicePath().c_str()); };
        std::uint16_t status = 0;
        if (!beforeOpen)
        {
            openLink();
            link->ReadStatusWord(pointAddress, status);
        }
        point.SendUnasked(stale);
        point.SendUnasked(stale);
        // Gives the unasked frames time to reach the line before the next read.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (beforeOpen)
            openLink();
        ASSERT_TRUE(link->IsOpen());
        // Cleared so that a passing check can only come from this read.
        status = 0;
        link->ReadStatusWord(pointAddress, status);
        EXPECT_EQ(status, 0x1234) << (beforeOpen ? "before the port opened" : "between requests");
    }
}

// The noise thread writes one byte every 2 ms, for at most 10 s. chattering stays true while the
// noise lasts, so seeing it still true shows that a request ended without waiting for the line to
// fall quiet.
TEST(PointLinkRawLine, ALineThatNeverFallsQuietHoldsAFailedRequestAndTheNextOnlySoLong)
{
    kalvit_test::PseudoTerminal line;
    SerialPortNexilProtocol link(line.SlavePath().c_str());
    ASSERT_TRUE(link.IsOpen());
    std::atomic<bool> stop{false};
    std::atomic<bool> chattering{true};
    std::thread noise(
        [&]
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop && std::chrono::steady_clock::now() < end)
            {
                line.Send("\x55", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            chattering = false;
        });
    EXPECT_EQ(CodeOf([&] { link.Identify(Address{1, 2, 3}); }), HeaderCorrupted);
    EXPECT_TRUE(chattering) << "the failed request waited for the line to fall quiet";
    // The next request waits for the failed one's answer to pass, but not for ever.
    EXPECT_EQ(CodeOf([&] { link.Identify(Address{1, 2, 3}); }), HeaderCorrupted);
    EXPECT_TRUE(chattering) << "the next request waited for the line to fall quiet";
    stop = true;
    noise.join();
}

} // namespace
