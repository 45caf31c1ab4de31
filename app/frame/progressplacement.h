#pragma once

#include <wx/gdicmn.h>

// Where the run's progress dialog of the given size goes, in screen coordinates: centred across
// the tab and clear of the status indicators, above them where it fits in the work area, else
// below them, else at the top of the work area; never outside the work area.
wxPoint ProgressDialogPosition(const wxSize& dialog, const wxRect& tab, const wxRect& indicators,
                               const wxRect& workArea);
