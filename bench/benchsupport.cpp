/*
 * Runs each benchmark phase in a forked child that measures it with a PhaseMeter and sends the raw
 * PhaseFigures back through a pipe. RunInterleaved calls InChild for every phase in turn each
 * round and appends the result to that phase's rounds, which Ok and the medians then read. Memory
 * figures come from /proc/self/status, with the peak reset at Start so that growth counts only the
 * phase.
 */
#include "bench/benchsupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

void PhaseMeter::Start()
{
    // Memory freed before the start goes back to the system, so that what the phase builds
    // shows as growth instead of filling the holes.
    malloc_trim(0);
    // Writing 5 resets VmHWM to the current resident size, so the peak read at Stop is the phase's
    // own.
    std::ofstream("/proc/self/clear_refs") << "5";
    startKb = StatusKb("VmRSS");
    stopped = false;
    start = std::chrono::steady_clock::now();
}

void PhaseMeter::Stop()
{
    // A phase that stopped the meter itself keeps its figures; InChild's later Stop changes
    // nothing.
    if (stopped)
        return;
    figures.milliseconds = MillisecondsSince(start);
    figures.peakGrowthMb = (StatusKb("VmHWM") - startKb) / 1024.0;
    figures.residentGrowthMb = (StatusKb("VmRSS") - startKb) / 1024.0;
    stopped = true;
}

PhaseFigures InChild(const std::function<bool(PhaseMeter&)>& phase)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        PhaseMeter meter;
        // A phase that never restarts the meter is timed whole; one that calls Start again after
        // its preparation drops that part.
        meter.Start();
        const bool ok = phase(meter);
        meter.Stop();
        meter.figures.ok = ok;
        // The figures go as raw bytes, and the forked child is the same program, so the parent
        // reads the same layout.
        const bool sent = write(channel[1], &meter.figures, sizeof meter.figures) ==
                          static_cast<ssize_t>(sizeof meter.figures);
        // No clean-up: the toolkit's windows of a child would only cost time to take down.
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    PhaseFigures figures;
    // A failed fork or a short read leaves default figures, whose ok is false, so Ok reports the
    // phase failed.
    if (child < 0 ||
        read(channel[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        figures = PhaseFigures();
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return figures;
}

bool BenchPhase::Ok() const
{
    return !rounds.empty() &&
           std::all_of(rounds.begin(), rounds.end(), [](const PhaseFigures& f) { return f.ok; });
}

double BenchPhase::Median(const std::function<double(const PhaseFigures&)>& figure) const
{
    std::vector<double> values;
    for (const PhaseFigures& round : rounds)
        values.push_back(figure(round));
    return ::Median(values);
}

double BenchPhase::MedianMs() const
{
    return Median([](const PhaseFigures& f) { return f.milliseconds; });
}

double BenchPhase::MedianPeakMb() const
{
    return Median([](const PhaseFigures& f) { return f.peakGrowthMb; });
}

void RunInterleaved(std::vector<BenchPhase>& phases, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (BenchPhase& phase : phases)
            phase.rounds.push_back(InChild(phase.run));
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle: 1, 2, 3, 9 gives index 2, the value 3.
    return values[values.size() / 2];
}

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
