#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include <wx/string.h>

#include "app/run/releaseprogress.h"
#include "device/address.h"

namespace delvo_nexil
{
class SerialPortNexilProtocol;
}

// The releaser of one measure of a run: the run builds the measure from the value, unit text,
// counting rate and pulses once ReleaseMeasure has returned true.
class ReleaseSeries
{
public:
    // Consecutive failed reads (samples and unit texts alike) that a run survives.
    static constexpr int FailureLimit = 3;

    explicit ReleaseSeries(const delvo_nexil::Address& pointAddress);
    virtual ~ReleaseSeries() = default;

    ReleaseSeries(const ReleaseSeries&) = delete;
    ReleaseSeries& operator=(const ReleaseSeries&) = delete;

    // Collects one measure; false when the operator stopped the run. A device failure beyond the
    // limit leaves as delvo_nexil::Exception. The base collects nothing.
    virtual bool ReleaseMeasure(delvo_nexil::SerialPortNexilProtocol& protocol,
                                ReleaseProgress& progress, int measureIndex, ReleaseStatus& status);

    // Reads the point's unit text, retrying at once up to the failure limit; every failure is
    // noted in the retry log.
    void ReadUnitText(delvo_nexil::SerialPortNexilProtocol& protocol);

    float GetValue() const { return value; }
    wxString GetUnitText() const { return unitText; }
    float GetCountingRate() const { return countingRate; }
    float GetPulses() const { return pulses; }

protected:
    // Counts a failed read; beyond the limit, throws the caught code from the given source line.
    void CountFailure(std::uint32_t code, int line);
    void OpenLog();

    delvo_nexil::Address pointAddress;
    float value = 0;
    wxString unitText;
    float countingRate = 0;
    float pulses = 0;
    int consecutiveFailures = 0;

private:
    struct CloseFile
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> log;
};

// Collects a measure from as many new samples as the series' release time in seconds, telling a
// new sample from the point's sample counter.
class ReleaseSeriesOnTime : public ReleaseSeries
{
public:
    // A point whose counter stands still this much longer than a measure can need has stopped
    // answering.
    static constexpr int StallMarginMs = 5000;

    // Empties (or creates) the retry log "DebugTime.txt" in the working directory; anything but a
    // plain file there is left alone, and the run keeps no log.
    explicit ReleaseSeriesOnTime(const delvo_nexil::Address& pointAddress);

    // Below 1 a measure is taken from one sample.
    void SetSamplesPerMeasure(std::int32_t samples) { samplesPerMeasure = samples; }
    std::int32_t GetSamplesPerMeasure() const;

    bool ReleaseMeasure(delvo_nexil::SerialPortNexilProtocol& protocol, ReleaseProgress& progress,
                        int measureIndex, ReleaseStatus& status) override;

    // Asks whether to save what was received and keeps the answer; true when the answer stops
    // the run. After Resume the progress stops reporting Cancel.
    bool AskCancelQuestion(ReleaseProgress& progress);

    // The last answer of this run; none before the question was first asked.
    std::optional<ReleaseDecision> GetDecision() const { return decision; }

private:
    void CompleteMeasure(delvo_nexil::SerialPortNexilProtocol& protocol,
                         const std::vector<float>& valueSamples,
                         const std::vector<float>& pulseSamples);

    std::int32_t samplesPerMeasure = 0;
    std::optional<ReleaseDecision> decision;
};
