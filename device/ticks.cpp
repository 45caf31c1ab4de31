/*
 * Milliseconds from a steady clock, and sleeps on the calling thread.
 */
#include "device/ticks.h"

#include <chrono>
#include <thread>

namespace delvo_nexil
{

std::uint32_t GetTickCountMs()
{
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the count, which gives the wraparound.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

void SleepMs(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace delvo_nexil
