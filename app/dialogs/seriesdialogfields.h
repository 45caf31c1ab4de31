#pragma once

#include <wx/string.h>

// The reading and checking of the typed fields of the series dialog, free of the dialog.

// The message for the first field that the dialog refuses, or the empty text when it refuses
// none: the quantity and the release time must not be empty (their contents need not be
// numbers), and the true value must fit a series' 32-bit numbers.
wxString SeriesFieldMessage(const wxString& quantityText, const wxString& timeText,
                            const wxString& trueValueText);
