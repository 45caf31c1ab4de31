#pragma once

#include <wx/colour.h>

// The indicator colours that a status bit's severity gives it: 0, 1, 2, or -1 for none.
class StatusStyle
{
public:
    explicit StatusStyle(int severity = -1);

    // The shared style of every bit without an entry: severity -1.
    static const StatusStyle& Default();

    int GetSeverity() const { return severity; }
    wxColour GetColour() const { return colour; }
    wxColour GetContrastColour() const { return contrastColour; }
    bool IsSevere() const { return severe; }

private:
    int severity;
    wxColour colour;
    wxColour contrastColour;
    bool severe;
};
