#pragma once

#include <cstdint>

// An opaque colour by its red, green and blue parts; the status panel turns it into the
// toolkit's colour, so the device link needs none of the toolkit's windows.
struct IndicatorColour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(IndicatorColour a, IndicatorColour b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend bool operator!=(IndicatorColour a, IndicatorColour b) { return !(a == b); }
};

// The indicator colours that a status bit's severity gives it: 0, 1, 2, or -1 for none.
class StatusStyle
{
public:
    explicit StatusStyle(int severity = -1);

    // The shared style of every bit without an entry: severity -1.
    static const StatusStyle& Default();

    int GetSeverity() const { return severity; }
    IndicatorColour GetColour() const { return colour; }
    IndicatorColour GetContrastColour() const { return contrastColour; }
    bool IsSevere() const { return severe; }

private:
    int severity;
    IndicatorColour colour;
    IndicatorColour contrastColour;
    bool severe;
};
