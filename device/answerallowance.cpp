/*
 * Holds the answer allowance in one atomic so any thread can read or set it without a lock;
 * relaxed order, as no other data is published with it.
 */
#include "device/answerallowance.h"

#include <atomic>

namespace delvo_nexil
{

namespace
{

std::atomic<std::uint32_t> allowance{0};

} // namespace

std::uint32_t AnswerAllowanceMs()
{
    return allowance.load(std::memory_order_relaxed);
}

void SetAnswerAllowanceMs(std::uint32_t milliseconds)
{
    allowance.store(milliseconds, std::memory_order_relaxed);
}

} // namespace delvo_nexil
