#include "series/formatscaled.h"

#include "device/numbertext.h"

wxString FormatScaled(const double& value)
{
    // The row is chosen by the value before printing, so 9.999 keeps two decimals as "10.00".
    const double v = value;
    if (v == 0)
        return "0";
    if (v >= 10000000 || v <= 0.0001)
        return FormatNumber("%2.2e", v);
    if (v > 0.0001 && v < 1)
        return FormatNumber("%.5lf", v);
    if (v >= 1 && v < 10)
        return FormatNumber("%.2lf", v);
    if (v >= 10 && v < 100)
        return FormatNumber("%.1lf", v);
    if (v >= 100 && v < 10000000)
        return FormatNumber("%.0lf", v);
    return FormatNumber("Something wrong with scaled! %g", v);
}
