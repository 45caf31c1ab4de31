#include "series/scaledvalue.h"

#include <wx/translation.h>

ScaledValue::ScaledValue(float value)
{
    // The bounds are doubles: the float nearest to 1e-9 lies below 1e-9 and stays unprefixed,
    // the one nearest to 0.001 lies above 0.001 and is already milli.
    const double v = value;
    if (v > 1e-9 && v < 0.001)
        Use(L"\u00B5", 1000000.0f);
    else if (v >= 0.001 && v < 1)
        Use("m", 1000.0f);
    else if (v >= 1000 && v < 10000000)
        Use("k", 0.001f);
    else if (v >= 10000000 && v <= 1e11)
        Use("M", 1e-6f);
}

void ScaledValue::Use(const wxString& prefixKey, float prefixFactor)
{
    prefix = wxGetTranslation(prefixKey);
    factor = prefixFactor;
}
