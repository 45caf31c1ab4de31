#include "app/run/progressscale.h"

#include <algorithm>
#include <climits>

namespace
{

// The last value a window may show, one below the largest range.
constexpr std::int64_t LastValue = INT_MAX - 1;

} // namespace

ProgressScale::ProgressScale(std::int64_t total)
    : total(std::max<std::int64_t>(total, 0)), samplesPerStep(this->total / LastValue + 1),
      range(static_cast<int>(this->total / samplesPerStep + 1))
{
}

int ProgressScale::Value(std::int64_t samples) const
{
    return static_cast<int>(std::clamp<std::int64_t>(samples, 0, total) / samplesPerStep);
}
