#include "app/dialogs/seriesdialogfields.h"

#include <wx/intl.h>

wxString MissingSeriesFieldMessage(const wxString& quantityText, const wxString& timeText)
{
    if (quantityText.empty())
        return _("You need enter quantity measures");
    if (timeText.empty())
        return _("You need enter time release");
    return wxString();
}
