/*
 * Drives ReleaseSeriesOnTime against a SimulatedPoint over a real SerialPortNexilProtocol, with
 * the progress window and status display replaced by scripted test classes. ScriptedProgress
 * records every Update, Resume and yield, and answers the Cancel question from a queue. Its
 * callbacks let a test move the point's counter, press Cancel or stall at chosen moments. The
 * fixture serves "Bq" on variable 17 and 0x0005 on variable 24, and by default advances the
 * counter after each progress update, so every poll after an update sees a new sample.
 * Parameterised cases cover averaging, the retry limit and the three Cancel answers; other tests
 * cover the DebugTime.txt retry log and a counter that never moves.
 */
#include "app/run/releaseseries.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "device/ticks.h"
#include "tests/run/casefixture.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/windowtest/windowtest.h"

using kalvit_test::FaultSpec;
using kalvit_test::SimMeasureSample;
using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;

namespace
{

// Every releaser and every status read in these tests targets this one address.
constexpr delvo_nexil::Address PointAddress{1, 2, 3};

// A progress window as a script: Cancel is pressed where the test says, the Cancel question is
// answered from a list, and every call is recorded.
class ScriptedProgress : public ReleaseProgress
{
public:
    // Checks that the releaser sends no message text and runs the test's hook. It then returns
    // false while Cancel is marked, which is how the releaser learns that Cancel was pressed.
    bool Update(std::int64_t value, const wxString& message) override
    {
        updates.push_back(value);
        EXPECT_TRUE(message.empty());
        if (onUpdate)
            onUpdate(value);
        return !cancelled;
    }
    bool WasCancelled() const override { return cancelled; }
    // Clears the Cancel mark, so later updates report true again until a hook sets it.
    void Resume() override
    {
        ++resumes;
        cancelled = false;
    }
    // The hook gets the running count of yields, which lets a test act at a chosen re-poll.
    void YieldToProgress() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
    }
    // With no answer queued the test fails, but Discard is still returned so the releaser can
    // finish. The hook runs before the answer is taken, so a test can delay the reply.
    ReleaseDecision AskCancelQuestion() override
    {
        EXPECT_FALSE(answers.empty()) << "the Cancel question was not expected";
        if (onQuestion)
            onQuestion();
        if (answers.empty())
            return ReleaseDecision::Discard;
        const ReleaseDecision answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool cancelled = false;
    std::deque<ReleaseDecision> answers;
    std::vector<std::int64_t> updates;
    int resumes = 0;
    int yields = 0;
    std::function<void(std::int64_t)> onUpdate;
    std::function<void(int)> onYield;
    std::function<void()> onQuestion;
};

class PointStatus : public ReleaseStatus
{
public:
    // Reads variable 24 on each call and keeps every word, so a test can check that status was
    // polled and what it read.
    void UpdateStatus(delvo_nexil::SerialPortNexilProtocol& protocol) override
    {
        std::uint16_t word = 0;
        protocol.ReadStatusWord(PointAddress, word);
        words.push_back(word);
    }

    std::vector<std::uint16_t> words;
};

// The point serves one sample per counter value and steps its counter only when the test does,
// here after every sample that the releaser took, so the samples taken are those of counters 1,
// 2, 3 and so on.
class ReleaseSeriesTest : public testing::Test
{
protected:
    // The point is declared before the protocol, so it exists when the protocol opens its device
    // path here.
    ReleaseSeriesTest() : protocol(point.DevicePath().c_str())
    {
        point.Set(17, SimValue::Text("Bq"));
        point.Set(24, SimValue::Word(0x0005));
        // This default steps the counter after every update, so the next poll sees a new sample.
        progress.onUpdate = [this](std::int64_t) { point.AdvanceMeasure(); };
    }

    // The sequence has a zero interval; the counter moves only through AdvanceMeasure.
    void Serve(std::vector<SimMeasureSample> samples)
    {
        point.StartMeasure(kalvit_test::MeasureSequence(std::move(samples)),
                           std::chrono::milliseconds(0));
    }

    // Failed requests are counted too, so the result is the number of polls the releaser made of
    // that variable.
    int RequestsOf(int variable) const
    {
        int count = 0;
        for (const kalvit_test::SimRequest& request : point.Requests())
            count += request.variable == variable;
        return count;
    }

    TempWorkingDirectory workingDirectory;
    SimulatedPoint point;
    delvo_nexil::SerialPortNexilProtocol protocol;
    ScriptedProgress progress;
    PointStatus status;
};

struct MeasureCase
{
    // Samples per measure as set on the releaser, the samples served in order, and the expected
    // average value, total pulses and counting rate. In these cases the rate is the pulses over
    // the samples taken, for example 30 / 3 = 10.
    std::int32_t samplesPerMeasure;
    std::vector<SimMeasureSample> samples;
    float value;
    float pulses;
    float countingRate;
};

// Names a case in the test output by its samples per measure.
void PrintTo(const MeasureCase& c, std::ostream* out)
{
    *out << c.samplesPerMeasure << " samples";
}

using ReleaseMeasureCase = CaseTest<ReleaseSeriesTest, MeasureCase>;

TEST_P(ReleaseMeasureCase, AveragesValuesAndSumsPulsesOfTheNewSamples)
{
    const MeasureCase& c = GetParam();
    ASSERT_TRUE(protocol.IsOpen());
    Serve(c.samples);
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(c.samplesPerMeasure);

    // Passing measure index 1 shifts the progress values by one measure's worth of samples.
    ASSERT_TRUE(releaser.ReleaseMeasure(protocol, progress, 1, status));

    EXPECT_FLOAT_EQ(releaser.GetValue(), c.value);
    EXPECT_FLOAT_EQ(releaser.GetPulses(), c.pulses);
    EXPECT_FLOAT_EQ(releaser.GetCountingRate(), c.countingRate);
    EXPECT_EQ(releaser.GetUnitText(), "Bq");
    // Measure 1 of s samples runs the progress from s + 1 to 2s.
    const int s = std::max(c.samplesPerMeasure, 1);
    std::vector<std::int64_t> expectedUpdates;
    for (int n = 1; n <= s; ++n)
        expectedUpdates.push_back(s + n);
    EXPECT_EQ(progress.updates, expectedUpdates);
    // The last status word read must be the served 0x0005, and with no Cancel question there is no
    // decision and no retry log.
    EXPECT_FALSE(status.words.empty());
    EXPECT_EQ(status.words.back(), 0x0005);
    EXPECT_FALSE(releaser.GetDecision().has_value());
    EXPECT_EQ(ReadRetryLog(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ReleaseMeasureCase,
    testing::Values(MeasureCase{3, {{1, 10}, {2, 20}, {6, 0}}, 3, 30, 10},
                    MeasureCase{2, {{1.5f, 0}, {2.5f, 0}}, 2, 0, 0},
                    MeasureCase{1, {{7, 4}}, 7, 4, 4},
                    // A release time below one second takes a measure from one sample.
                    MeasureCase{0, {{7, 4}}, 7, 4, 4}, MeasureCase{-5, {{7, 4}}, 7, 4, 4}));

TEST_F(ReleaseSeriesTest, EveryMeasureTakesTheFirstCounterItReadsAsNew)
{
    Serve({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // The counter stays at the last sample of measure 0 (2) until measure 1 has taken it.
    progress.onUpdate = [this](std::int64_t value)
    {
        // At the update for value 2 the counter is held, so measure 1's first poll reads sample 2
        // again and takes it as new. Measure 1 then averages 2 and 3 to 2.5, and the updates still
        // run 1 to 4.
        if (value != 2)
            point.AdvanceMeasure();
    };
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(2);

    ASSERT_TRUE(releaser.ReleaseMeasure(protocol, progress, 0, status));
    EXPECT_FLOAT_EQ(releaser.GetValue(), 1.5f);
    ASSERT_TRUE(releaser.ReleaseMeasure(protocol, progress, 1, status));
    EXPECT_FLOAT_EQ(releaser.GetValue(), 2.5f);
    EXPECT_EQ(progress.updates, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST_F(ReleaseSeriesTest, TheProgressCountsTheSamplesOfTheWholeRunBeyondTheIntRange)
{
    constexpr std::int32_t Longest = std::numeric_limits<std::int32_t>::max();
    Serve({{1, 0}});
    // Cancel is marked at the first update and answered Keep, so ReleaseMeasure returns false
    // after one sample instead of polling about 2^31 of them.
    progress.onUpdate = [this](std::int64_t) { progress.cancelled = true; };
    progress.answers = {ReleaseDecision::Keep};
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(Longest);

    // At measure index Longest - 1 with Longest samples per measure, the first update is Longest ×
    // (Longest - 1) + 1, beyond the int32 range.
    EXPECT_FALSE(releaser.ReleaseMeasure(protocol, progress, Longest - 1, status));
    // The first sample of the last measure of a run of the longest release time and quantity.
    EXPECT_EQ(progress.updates,
              std::vector<std::int64_t>{static_cast<std::int64_t>(Longest) * (Longest - 1) + 1});
}

TEST_F(ReleaseSeriesTest, ThreeFailedPollsAreRetriedAndTheCountStartsOver)
{
    Serve({{1, 1}, {3, 1}});
    // Three failed measure reads, then three failed status reads after a good poll: neither
    // run of failures goes beyond the limit.
    point.FailNextRequestsOf(SimulatedPoint::MeasureVariable, 3,
                             FaultSpec{kalvit_test::Fault::ErrorAnswer, 5});
    // The three failing status reads are armed at the update for sample 1, after a good poll, so
    // their count starts again from zero.
    progress.onUpdate = [this](std::int64_t value)
    {
        point.AdvanceMeasure();
        if (value == 1)
            point.FailNextRequestsOf(24, 3, FaultSpec{kalvit_test::Fault::ErrorAnswer, 5});
    };
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(2);

    ASSERT_TRUE(releaser.ReleaseMeasure(protocol, progress, 0, status));

    EXPECT_FLOAT_EQ(releaser.GetValue(), 2);
    // Eight measure reads: three failed, the good one for sample 1, three whose poll failed at the
    // status read, and the good one for sample 2. Samples 1 and 3 average to 2.
    EXPECT_EQ(RequestsOf(SimulatedPoint::MeasureVariable), 3 + 1 + 3 + 1);
    EXPECT_EQ(ReadRetryLog(), "");
}

struct FailureCase
{
    // The variable made to fail, the source line the exception must report, and the retry log
    // expected afterwards.
    int variable;
    int line;
    std::string log;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << "variable " << c.variable;
}

using ReleaseFailureCase = CaseTest<ReleaseSeriesTest, FailureCase>;

TEST_P(ReleaseFailureCase, TheFourthFailureInARowEndsTheRun)
{
    const FailureCase& c = GetParam();
    Serve({{1, 1}});
    // Four failures in a row on one variable go past the limit. The releaser rethrows the point's
    // code 5, tagged with its own source name.
    point.FailNextRequestsOf(c.variable, 4, FaultSpec{kalvit_test::Fault::ErrorAnswer, 5});
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(1);

    try
    {
        releaser.ReleaseMeasure(protocol, progress, 0, status);
        FAIL() << "the run went on";
    }
    catch (const delvo_nexil::Exception& error)
    {
        EXPECT_EQ(error.GetCode(), 5u);
        EXPECT_EQ(error.GetSourceFile(), "releaseseries");
        EXPECT_EQ(error.GetLine(), c.line);
    }
    // Exactly four requests, so no poll follows the failure that ends the run.
    EXPECT_EQ(RequestsOf(c.variable), 4);
    EXPECT_EQ(ReadRetryLog(), c.log);
}

// Failed measure reads and failed status reads end the run at the same place and write no log.
// Failed unit-text reads are logged once per attempt as "In catch n measure".
INSTANTIATE_TEST_SUITE_P(
    Reads, ReleaseFailureCase,
    testing::Values(FailureCase{SimulatedPoint::MeasureVariable, 52, ""},
                    // A failed status read is a failed poll.
                    FailureCase{24, 52, ""},
                    FailureCase{17, 267,
                                "In catch 1 measure\nIn catch 2 measure\nIn catch 3 measure\n"
                                "In catch 4 measure\n"}));

// Constructing a releaser truncates an existing DebugTime.txt in the working directory.
TEST_F(ReleaseSeriesTest, CreatingAReleaserEmptiesTheLog)
{
    {
        std::ofstream old("DebugTime.txt");
        old << "In catch 1 measure\n";
    }
    ReleaseSeriesOnTime releaser(PointAddress);
    EXPECT_EQ(ReadRetryLog(), "");
}

// When DebugTime.txt is a symlink or a FIFO, a releaser neither writes through it nor blocks on
// it. A failed unit-text read is still retried and gives "Bq".
TEST_F(ReleaseSeriesTest, ALogThatIsNoPlainFileIsLeftAloneAndTheRunGoesOn)
{
    const std::string kept = "kept\n";
    std::ofstream("elsewhere.txt") << kept;
    std::filesystem::create_symlink("elsewhere.txt", "DebugTime.txt");
    ReleaseSeriesOnTime linked(PointAddress);
    // A pipe in its place, with a reader, so that an open for writing would not wait.
    std::filesystem::remove("DebugTime.txt");
    ASSERT_EQ(mkfifo("DebugTime.txt", 0600), 0);
    const int pipe = open("DebugTime.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    ReleaseSeriesOnTime piped(PointAddress);

    // Each releaser notes a failed unit-text read, into no log.
    for (ReleaseSeriesOnTime* releaser : {&linked, &piped})
    {
        point.FailNextRequestsOf(17, 1, FaultSpec{kalvit_test::Fault::ErrorAnswer, 5});
        releaser->ReadUnitText(protocol);
        EXPECT_EQ(releaser->GetUnitText(), "Bq");
    }
    std::ifstream target("elsewhere.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), kept);
    char byte = 0;
    // read returns 0 or -1, never a byte, so nothing was written into the pipe.
    EXPECT_LE(read(pipe, &byte, 1), 0);
    close(pipe);
}

struct CancelCase
{
    // The answer queued for the Cancel question, and what ReleaseMeasure is expected to return
    // with it.
    ReleaseDecision answer;
    bool complete;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << "decision " << static_cast<int>(c.answer);
}

using ReleaseCancelCase = CaseTest<ReleaseSeriesTest, CancelCase>;

TEST_P(ReleaseCancelCase, TheAnswerToTheCancelQuestionDecides)
{
    const CancelCase& c = GetParam();
    Serve({{1, 1}, {3, 1}});
    // Cancel is marked only at the update for sample 1, so the question is asked once, before the
    // second sample.
    progress.onUpdate = [this](std::int64_t value)
    {
        point.AdvanceMeasure();
        progress.cancelled = value == 1;
    };
    progress.answers = {c.answer};
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(2);

    EXPECT_EQ(releaser.ReleaseMeasure(protocol, progress, 0, status), c.complete);

    EXPECT_EQ(releaser.GetDecision(), c.answer);
    EXPECT_TRUE(progress.answers.empty());
    // Only Resume goes on, resuming the progress once and taking the second sample. Keep and
    // Discard both stop after the first update, and the decision is recorded in every case.
    if (c.complete)
    {
        // The sample taken before the question counts.
        EXPECT_FLOAT_EQ(releaser.GetValue(), 2);
        EXPECT_EQ(progress.resumes, 1);
    }
    else
        EXPECT_EQ(progress.updates, std::vector<std::int64_t>{1});
}

INSTANTIATE_TEST_SUITE_P(Answers, ReleaseCancelCase,
                         testing::Values(CancelCase{ReleaseDecision::Keep, false},
                                         CancelCase{ReleaseDecision::Discard, false},
                                         CancelCase{ReleaseDecision::Resume, true}));

TEST_F(ReleaseSeriesTest, CancelReachesTheOperatorWhileTheCounterStandsStill)
{
    Serve({{1, 1}, {3, 1}});
    progress.onUpdate = nullptr;
    // The counter never moves after the first sample; Cancel is pressed during the re-polls and
    // first answered with Cancel, then with Yes.
    progress.onYield = [this](int yields)
    {
        if (yields == 18 + 3 || yields == 18 + 6)
            progress.cancelled = true;
    };
    // The first Cancel is answered Resume and polling goes on. The second is answered Keep, which
    // ends the run with false and records Keep.
    progress.answers = {ReleaseDecision::Resume, ReleaseDecision::Keep};
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(2);

    EXPECT_FALSE(releaser.ReleaseMeasure(protocol, progress, 0, status));
    EXPECT_EQ(releaser.GetDecision(), ReleaseDecision::Keep);
    EXPECT_EQ(progress.resumes, 1);
    EXPECT_EQ(progress.updates, std::vector<std::int64_t>{1});
}

TEST_F(ReleaseSeriesTest, TheTimeTheCancelQuestionStandsOpenIsNotTakenForASilentPoint)
{
    // Counter 0 is no sample: the point is silent until the test serves samples.
    point.Set(SimulatedPoint::MeasureVariable,
              SimValue::Bytes(kalvit_test::sim_wire::TypeByte, std::vector<std::uint8_t>(12, 0)));
    progress.onUpdate = nullptr;
    // Cancel is marked on the first yield. The second yield, after the operator has resumed,
    // serves a sample.
    progress.onYield = [this](int yields)
    {
        progress.cancelled = yields == 1;
        // The point answers again only after the operator has resumed.
        if (yields == 2)
            Serve({{4, 2}});
    };
    // The operator thinks longer than a silent point of one sample per measure is waited for.
    progress.onQuestion = []
    { delvo_nexil::SleepMs(1000 + ReleaseSeriesOnTime::StallMarginMs + 300); };
    // The sleep in the question alone exceeds the wait for a silent point of one sample per
    // measure, so the run succeeds only if that time is not counted.
    progress.answers = {ReleaseDecision::Resume};
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(1);

    EXPECT_TRUE(releaser.ReleaseMeasure(protocol, progress, 0, status));
    EXPECT_FLOAT_EQ(releaser.GetValue(), 4);
}

TEST_F(ReleaseSeriesTest, APointWhoseCounterNeverMovesEndsTheRunWithNoAnswer)
{
    // A counter of 0 is never a new sample.
    point.Set(SimulatedPoint::MeasureVariable,
              SimValue::Bytes(kalvit_test::sim_wire::TypeByte, std::vector<std::uint8_t>(12, 0)));
    ReleaseSeriesOnTime releaser(PointAddress);
    releaser.SetSamplesPerMeasure(1);

    // With no new sample ever seen, the releaser yields while waiting and then gives up with
    // NoAnswer, having made no progress update.
    try
    {
        releaser.ReleaseMeasure(protocol, progress, 0, status);
        FAIL() << "the run went on";
    }
    catch (const delvo_nexil::Exception& error)
    {
        EXPECT_EQ(error.GetCode(), delvo_nexil::NoAnswer);
    }
    EXPECT_TRUE(progress.updates.empty());
    EXPECT_GT(progress.yields, 0);
}

} // namespace
