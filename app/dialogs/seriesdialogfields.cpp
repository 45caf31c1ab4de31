#include "app/dialogs/seriesdialogfields.h"

#include <wx/intl.h>

#include "app/settings/leadingnumber.h"

wxString SeriesFieldMessage(const wxString& quantityText, const wxString& timeText,
                            const wxString& trueValueText)
{
    if (quantityText.empty())
        return _("You need enter quantity measures");
    if (timeText.empty())
        return _("You need enter time release");
    // A larger one would show as "inf", and its digression as "nan".
    if (!LeadingDecimalFitsFloat(trueValueText))
        return _("You need enter true value from -3.40282e+038 to 3.40282e+038");
    return wxString();
}
