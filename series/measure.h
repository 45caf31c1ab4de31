#pragma once

#include <wx/string.h>

// One measure of a series, as the point delivered it.
struct Measure
{
    Measure(float value, const wxString& unitText, float countingRate, float pulses)
        : value(value), unitText(unitText), countingRate(countingRate), pulses(pulses)
    {
    }

    // The mean of the measure's samples; multiplied by the series' factor once it is scaled.
    float value;
    // The unit as the point reports it, without SI prefix.
    wxString unitText;
    // The average counting rate, pulses per sample.
    float countingRate;
    // The pulses summed over the measure's samples.
    float pulses;
};
