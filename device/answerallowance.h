#pragma once

#include <cstdint>

namespace delvo_nexil
{

// Milliseconds that every answer may take beyond the link's own read deadlines; 0, the point's
// timing, unless set. A peer that shares its machine with many busy processes (a simulated
// point) may be held off the processor longer than a point ever takes; under the port's wait for
// an answer's first byte it changes nothing for an answer that never comes or stops halfway.
std::uint32_t AnswerAllowanceMs();
void SetAnswerAllowanceMs(std::uint32_t milliseconds);

} // namespace delvo_nexil
