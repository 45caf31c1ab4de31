/*
 * Reports a failed device exchange in an error message box that has no parent window.
 */
#include "app/frame/dataexchangeerror.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "device/exception.h"

void ShowDataExchangeError(const delvo_nexil::Exception& error)
{
    wxMessageBox(wxString::Format(_("Error in data exchange! Reason is %s"), error.GetMessage()),
                 _("Error"), wxOK | wxICON_ERROR);
}
