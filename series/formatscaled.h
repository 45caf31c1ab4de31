#pragma once

#include <wx/string.h>

// The text of a measured number, with as many decimals as its magnitude deserves.
wxString FormatScaled(const double& value);
