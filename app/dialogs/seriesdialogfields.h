#pragma once

#include <wx/string.h>

// The reading and checking of the typed fields of the series dialog, free of the dialog.

// The message for the first empty field that a series needs (quantity, then release time), or
// the empty text when both are filled; the contents need not be numbers.
wxString MissingSeriesFieldMessage(const wxString& quantityText, const wxString& timeText);
