/*
 * Links the window code to the device layer: the port name taken from the settings, and the
 * message box for a failed exchange.
 */
#include "app/pointlink.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/appsettings.h"
#include "device/exception.h"

std::string ConfiguredPortName()
{
    return AppSettings.serialPort.ToAscii('_').data();
}

void ShowDataExchangeError(const delvo_nexil::Exception& error)
{
    wxMessageBox(wxString::Format(_("Error in data exchange! Reason is %s"), error.GetMessage()),
                 _("Error"), wxOK | wxICON_ERROR);
}
