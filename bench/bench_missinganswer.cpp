// How long the link takes over answers that do not come in time, against a simulated point
// paced at 9600 baud:
// - a missing answer: from the request until the link reports "No answer" (aim: at most 0.6 s;
//   the device's read gives up about 0.5 s after the request);
// - a late answer (it comes 0.7 s after its request, past the deadline), then at once the next
//   request of another variable: the time of each, and that the second got its own answer;
// - an answer 1 s after its request, and the next request 0.2 s after the failure, as a run
//   polls again: the time of the next request, and that it got its own answer;
// - the failure limit of a run's sampling: a point that never answers the measure, from the first
//   poll until the fourth failed poll in a row ends the measure (aim: at most 3.0 s; four reads
//   of about 0.5 s and three pauses of 0.2 s take 2.7 s).
// Each case opens a link of its own, as a device operation does. Medians over the rounds.
//
//   bench_missinganswer [rounds]

#include "app/run/releaseseries.h"
#include "bench/benchsupport.h"
#include "device/errorcode.h"
#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "tests/sim/simulatedpoint.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

using kalvit_test::Fault;
using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;
using Clock = std::chrono::steady_clock;

constexpr int StatusWord = SimulatedPoint::StatusWordVariable;
constexpr std::uint16_t StatusValue = 0x1234;

double SecondsSince(Clock::time_point start)
{
    return MillisecondsSince(start) / 1000.0;
}

// The code that the call raised, 0 when it raised none.
std::uint32_t CodeOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const delvo_nexil::Exception& error)
    {
        return error.GetCode();
    }
    return delvo_nexil::NoError;
}

class NoProgress : public ReleaseProgress
{
public:
    bool Update(std::int64_t, const wxString&) override { return true; }
    bool WasCancelled() const override { return false; }
    bool WasStopped() const override { return false; }
    void Resume() override {}
    void YieldToProgress() override {}
    ReleaseDecision AskCancelQuestion() override { return ReleaseDecision::Resume; }
};

class StatusWordRead : public ReleaseStatus
{
public:
    explicit StatusWordRead(const delvo_nexil::Address& point) : point(point) {}
    void UpdateStatus(delvo_nexil::SerialPortNexilProtocol& protocol) override
    {
        std::uint16_t status = 0;
        protocol.ReadStatusWord(point, status);
    }

private:
    delvo_nexil::Address point;
};

struct Round
{
    double missing = 0;
    double late = 0;
    double afterLate = 0;
    double afterSecondLate = 0;
    double sampling = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The run's retry log goes to the working directory.
    char folder[] = "/tmp/bench_missinganswer-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        return 1;

    SimulatedPoint point;
    kalvit_test::MakeDemoPoint(point);
    point.SetPacing(SimulatedPoint::ByteTimeAt9600);
    point.Set(StatusWord, SimValue::Word(StatusValue));
    const kalvit_test::SimAddress simAddress = point.GetAddress();
    const delvo_nexil::Address address{simAddress[0], simAddress[1], simAddress[2]};
    const auto openLink = [&]
    { return std::make_unique<delvo_nexil::SerialPortNexilProtocol>(point.DevicePath().c_str()); };

    std::printf("a simulated point answering at 9600 baud; seconds from the first request\n");
    std::printf("%5s %14s %12s %18s %20s %16s\n", "round", "missing answer", "late answer",
                "next request after", "next after 1 s late", "4 failed polls");
    std::vector<Round> figures;
    for (int round = 1; round <= rounds; ++round)
    {
        Round figure;
        {
            const auto link = openLink();
            point.FailNextRequestsOf(StatusWord, 1, {Fault::NoAnswer, 0});
            std::uint16_t status = 0;
            const auto start = Clock::now();
            const std::uint32_t code = CodeOf([&] { link->ReadStatusWord(address, status); });
            figure.missing = SecondsSince(start);
            if (code != delvo_nexil::NoAnswer)
                return std::fprintf(stderr, "a missing answer raised %#x\n", code), 1;
        }
        {
            const auto link = openLink();
            point.FailNextRequestsOf(kalvit_test::demo::UnitTextVariable, 1,
                                     {Fault::LateAnswer, 0});
            PointInfo info;
            auto start = Clock::now();
            const std::uint32_t code = CodeOf([&] { link->ReadUnitText(address, info); });
            figure.late = SecondsSince(start);
            std::uint16_t status = 0;
            start = Clock::now();
            const std::uint32_t next = CodeOf([&] { link->ReadStatusWord(address, status); });
            figure.afterLate = SecondsSince(start);
            if (code != delvo_nexil::NoAnswer || next != delvo_nexil::NoError ||
                status != StatusValue)
                return std::fprintf(stderr, "after a late answer the link is out of step\n"), 1;
        }
        {
            const auto link = openLink();
            point.FailNextRequestsOf(kalvit_test::demo::UnitTextVariable, 1,
                                     {Fault::LateAnswer, 100});
            PointInfo info;
            const std::uint32_t code = CodeOf([&] { link->ReadUnitText(address, info); });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::uint16_t status = 0;
            const auto start = Clock::now();
            const std::uint32_t next = CodeOf([&] { link->ReadStatusWord(address, status); });
            figure.afterSecondLate = SecondsSince(start);
            if (code != delvo_nexil::NoAnswer || next != delvo_nexil::NoError ||
                status != StatusValue)
                return std::fprintf(stderr, "after a 1 s late answer the link is out of step\n"), 1;
        }
        {
            const auto link = openLink();
            point.SetFault(SimulatedPoint::MeasureVariable, {Fault::NoAnswer, 0});
            ReleaseSeriesOnTime releaser(address);
            releaser.SetSamplesPerMeasure(1);
            NoProgress progress;
            StatusWordRead status(address);
            const auto start = Clock::now();
            const std::uint32_t code =
                CodeOf([&] { releaser.ReleaseMeasure(*link, progress, 0, status); });
            figure.sampling = SecondsSince(start);
            point.ClearFault(SimulatedPoint::MeasureVariable);
            if (code != delvo_nexil::NoAnswer)
                return std::fprintf(stderr, "the sampling ended with %#x\n", code), 1;
        }
        std::printf("%5d %14.3f %12.3f %18.3f %20.3f %16.3f\n", round, figure.missing, figure.late,
                    figure.afterLate, figure.afterSecondLate, figure.sampling);
        figures.push_back(figure);
    }
    const auto median = [&](double Round::*field)
    {
        std::vector<double> values;
        for (const Round& figure : figures)
            values.push_back(figure.*field);
        return Median(values);
    };
    std::printf("%5s %14.3f %12.3f %18.3f %20.3f %16.3f\n", "median", median(&Round::missing),
                median(&Round::late), median(&Round::afterLate), median(&Round::afterSecondLate),
                median(&Round::sampling));
    std::printf("missing answer reported after the request: %.3f s (aim at most 0.6 s)\n",
                median(&Round::missing));
    std::printf("sampling gives up on a silent point after: %.3f s (aim at most 3.0 s)\n",
                median(&Round::sampling));
    std::printf("answers 0.7 s and 1 s late passed for no later request's answer\n");
    std::remove("DebugTime.txt");
    rmdir(folder);
    return 0;
}
