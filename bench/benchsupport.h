#pragma once

// Support for the benchmarks: phases that run each in a child process of its own, so that none
// inherits the heap of another, their time and memory, and the medians over rounds in which the
// phases take turns.

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What a phase reports from its child process. Times are in milliseconds; memory is the growth
// of the peak resident size (VmHWM) and of the resident size (VmRSS) between the meter's start and
// its stop, in MB. extra holds the phase's own further figures.
struct PhaseFigures
{
    bool ok = false;
    double milliseconds = 0;
    double peakGrowthMb = 0;
    double residentGrowthMb = 0;
    std::array<double, 8> extra{};
};

// Measures the part of a phase that counts; a phase restarts it after its own preparation.
class PhaseMeter
{
public:
    // Clears the process' peak resident size (/proc/self/clear_refs) and notes the resident size
    // and the time.
    void Start();
    // Notes the time since Start and the growth of both sizes; only the first Stop counts.
    void Stop();
    bool IsStopped() const { return stopped; }

    PhaseFigures figures;

private:
    long startKb = 0;
    std::chrono::steady_clock::time_point start;
    bool stopped = false;
};

// Runs phase in a child process forked from this one, with the meter started before it and
// stopped after it unless the phase stopped it itself. The calling process must not have started
// the toolkit's windows: each child starts its own. The figures are not ok when the phase
// returned false or the child died.
PhaseFigures InChild(const std::function<bool(PhaseMeter&)>& phase);

struct BenchPhase
{
    std::string name;
    std::function<bool(PhaseMeter&)> run;
    std::vector<PhaseFigures> rounds{};

    bool Ok() const;
    // The median over the rounds of one figure.
    double Median(const std::function<double(const PhaseFigures&)>& figure) const;
    double MedianMs() const;
    double MedianPeakMb() const;
};

// Runs every phase once per round, in turn, each in its own child.
void RunInterleaved(std::vector<BenchPhase>& phases, int rounds);

double Median(std::vector<double> values);

// A resident-size field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field);

// The milliseconds since start.
double MillisecondsSince(std::chrono::steady_clock::time_point start);
