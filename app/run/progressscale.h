#pragma once

#include <cstdint>

// A run counts its progress in samples, release time x quantity of them, which can lie far beyond
// the int range of a progress window. The scale maps them onto a range that the window holds,
// keeping the share of the work done (from which the window estimates the time left).
class ProgressScale
{
public:
    // total: the samples of the whole run; below 0 counts as none.
    explicit ProgressScale(std::int64_t total);

    // At least 1.
    int GetRange() const { return range; }
    // The position of the window after samples have been taken: the range once the last sample
    // is taken, and not before.
    int Value(std::int64_t samples) const;

private:
    std::int64_t total;
    std::int64_t samplesPerStep;
    int range;
};
