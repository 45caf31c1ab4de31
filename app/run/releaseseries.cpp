/*
 * Collects one measure of a run from a point. ReleaseSeriesOnTime polls the point's sample counter
 * and takes one value and pulse sample per counter change until the series' count is reached, then
 * averages the values, sums the pulses and reads the unit text. Failed reads are counted across
 * polls by CountFailure, which throws once the limit is passed; a counter that stands still too
 * long also throws. While it waits, the progress window is yielded to, and a Cancel leads to the
 * operator's question, whose answer the releaser keeps for the caller.
 */
#include "app/run/releaseseries.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "app/run/logfile.h"
#include "device/errorcode.h"
#include "device/exception.h"
#include "device/numbertext.h"
#include "device/pointinfo.h"
#include "device/serialportnexilprotocol.h"
#include "device/ticks.h"

namespace
{

// The source named by the errors that end a run after too many failed reads.
constexpr const char* ReleaseSource = "releaseseries";
// These numbers go into the thrown exception as its line, telling which read gave up.
constexpr int PollFailureLine = 52;
constexpr int UnitTextFailureLine = 267;

constexpr int PollRetryPauseMs = 200;
// After each new sample the point needs about a second for the next one.
constexpr int SampleWaitSteps = 18;
// 18 steps of 50 ms make 900 ms of waiting, split so the progress window keeps answering in
// between.
constexpr int SampleWaitStepMs = 50;

// Computed in 64 bits, since samples per measure times the measure index can pass the int range;
// 60 per measure at index 2 with 5 taken gives 125.
std::int64_t SamplesOfRun(std::int32_t samplesPerMeasure, int measureIndex, size_t samplesTaken)
{
    return static_cast<std::int64_t>(samplesPerMeasure) * measureIndex +
           static_cast<std::int64_t>(samplesTaken);
}

} // namespace

ReleaseSeries::ReleaseSeries(const delvo_nexil::Address& pointAddress) : pointAddress(pointAddress)
{
}

bool ReleaseSeries::ReleaseMeasure(delvo_nexil::SerialPortNexilProtocol&, ReleaseProgress&, int,
                                   ReleaseStatus&)
{
    // Returning true with nothing collected leaves value, unit text, rate and pulses as they
    // stand.
    return true;
}

void ReleaseSeries::CountFailure(std::uint32_t code, int line)
{
    // Every successful read resets the count, so only an unbroken chain ends the run: with the
    // limit 3, the fourth failure in a row throws.
    ++consecutiveFailures;
    if (consecutiveFailures > FailureLimit)
        throw delvo_nexil::Exception(ReleaseSource, line, code);
}

void ReleaseSeries::OpenLog()
{
    // Without it the run goes on and its notes are lost.
    log.reset(CreateLogFile("DebugTime.txt"));
}

void ReleaseSeries::ReadUnitText(delvo_nexil::SerialPortNexilProtocol& protocol)
{
    // There is no pause between tries; a failure leads either to the next try or, past the limit,
    // out through CountFailure's throw.
    for (;;)
    {
        try
        {
            PointInfo pointInfo;
            protocol.ReadUnitText(pointAddress, pointInfo);
            consecutiveFailures = 0;
            unitText = pointInfo.unitText;
            return;
        }
        catch (const delvo_nexil::Exception& error)
        {
            if (log)
            {
                // The note counts the failure being recorded, so the first failure in a row is
                // written as 1.
                const std::string line =
                    FormatNumber("In catch %d measure\n", consecutiveFailures + 1).utf8_string();
                std::fputs(line.c_str(), log.get());
                std::fflush(log.get());
            }
            CountFailure(error.GetCode(), UnitTextFailureLine);
        }
    }
}

ReleaseSeriesOnTime::ReleaseSeriesOnTime(const delvo_nexil::Address& pointAddress)
    : ReleaseSeries(pointAddress)
{
    OpenLog();
}

std::int32_t ReleaseSeriesOnTime::GetSamplesPerMeasure() const
{
    // A setting of 0 or below yields 1, so the average never divides by zero and the stall limit
    // is at least one second plus the margin.
    return std::max<std::int32_t>(samplesPerMeasure, 1);
}

bool ReleaseSeriesOnTime::AskCancelQuestion(ReleaseProgress& progress)
{
    decision = progress.AskCancelQuestion();
    // Both Discard and Keep stop the run; the caller tells them apart through GetDecision.
    if (decision != ReleaseDecision::Resume)
        return true;
    progress.Resume();
    return false;
}

bool ReleaseSeriesOnTime::ReleaseMeasure(delvo_nexil::SerialPortNexilProtocol& protocol,
                                         ReleaseProgress& progress, int measureIndex,
                                         ReleaseStatus& status)
{
    const std::int32_t samples = GetSamplesPerMeasure();
    // The point gives one sample a second: a counter that stands still longer than a whole
    // measure takes, and a margin, belongs to a point that has stopped measuring.
    const std::uint64_t stallLimitMs = static_cast<std::uint64_t>(samples) * 1000 + StallMarginMs;
    std::vector<float> valueSamples;
    std::vector<float> pulseSamples;
    // Starting at 0, a first counter of 0 brings no sample, while any other first counter counts
    // as a new sample.
    std::uint32_t previousCounter = 0;
    std::uint32_t lastChangeMs = delvo_nexil::GetTickCountMs();
    for (;;)
    {
        float valueSample = 0;
        float pulseSample = 0;
        std::uint32_t counter = 0;
        try
        {
            protocol.ReadMeasure(pointAddress, valueSample, pulseSample, counter);
            status.UpdateStatus(protocol);
        }
        catch (const delvo_nexil::Exception& error)
        {
            // The counter is compared only after a successful read, so a failed poll neither adds
            // a sample nor moves lastChangeMs.
            CountFailure(error.GetCode(), PollFailureLine);
            delvo_nexil::SleepMs(PollRetryPauseMs);
            continue;
        }
        consecutiveFailures = 0;

        if (counter == previousCounter)
        {
            // Unsigned subtraction of the tick counts stays right across a wrap of the 32-bit
            // counter.
            if (delvo_nexil::GetTickCountMs() - lastChangeMs > stallLimitMs)
                throw delvo_nexil::Exception(ReleaseSource, __LINE__, delvo_nexil::NoAnswer);
            progress.YieldToProgress();
            if (progress.WasCancelled())
            {
                if (AskCancelQuestion(progress))
                    return false;
                // The time the question stood open is the operator's, not a silent point's.
                lastChangeMs = delvo_nexil::GetTickCountMs();
            }
            continue;
        }

        valueSamples.push_back(valueSample);
        pulseSamples.push_back(pulseSample);
        // A false Update only raises the question; after Resume, the sample just taken stays and
        // collection goes on.
        if (!progress.Update(SamplesOfRun(samples, measureIndex, valueSamples.size()),
                             wxString()) &&
            AskCancelQuestion(progress))
            return false;
        // Taken after the Cancel question, whose time is the operator's as well.
        lastChangeMs = delvo_nexil::GetTickCountMs();
        if (valueSamples.size() >= static_cast<size_t>(samples))
        {
            CompleteMeasure(protocol, valueSamples, pulseSamples);
            return true;
        }

        for (int step = 0; step < SampleWaitSteps; ++step)
        {
            delvo_nexil::SleepMs(SampleWaitStepMs);
            progress.YieldToProgress();
        }
        // Set only after a new sample, so while the counter stands still, each reading is compared
        // with the last counter that brought one.
        previousCounter = counter;
    }
}

void ReleaseSeriesOnTime::CompleteMeasure(delvo_nexil::SerialPortNexilProtocol& protocol,
                                          const std::vector<float>& valueSamples,
                                          const std::vector<float>& pulseSamples)
{
    // The vector holds at least one sample here, since one is pushed before the count is checked.
    value = std::accumulate(valueSamples.begin(), valueSamples.end(), 0.0f) /
            static_cast<float>(valueSamples.size());
    // A throw from ReadUnitText leaves the new value set but pulses and rate from the previous
    // measure.
    ReadUnitText(protocol);
    pulses = std::accumulate(pulseSamples.begin(), pulseSamples.end(), 0.0f);
    // Pulses per sample: 120 pulses over 60 samples give 2; with no pulses the rate is 0 outright.
    countingRate = pulses != 0 ? pulses / static_cast<float>(GetSamplesPerMeasure()) : 0;
}
