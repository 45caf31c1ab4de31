#pragma once

#include <wx/string.h>

// The SI prefix of a value and the factor that brings the value into that prefix's unit, chosen
// by the decade in which the value lies. Both are fixed when the object is built.
class ScaledValue
{
public:
    explicit ScaledValue(float value);

    float GetFactor() const { return factor; }
    wxString GetPrefix() const { return prefix; }

private:
    void Use(const wxString& prefixKey, float prefixFactor);

    float factor = 1.0f;
    wxString prefix;
};
