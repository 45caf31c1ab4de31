#include "app/run/progressscale.h"

#include <algorithm>
#include <climits>

ProgressScale::ProgressScale(std::int64_t total)
    : total(std::max<std::int64_t>(total, 0)), samplesPerStep((this->total - 1) / INT_MAX + 1),
      range(static_cast<int>(std::max<std::int64_t>(this->total / samplesPerStep, 1)))
{
}

int ProgressScale::Value(std::int64_t samples) const
{
    if (total > 0 && samples >= total)
        return range;
    // Where the samples do not fill whole steps, the last step waits for the last sample.
    return static_cast<int>(
        std::min<std::int64_t>(std::max<std::int64_t>(samples, 0) / samplesPerStep, range - 1));
}
