/*
 * Offers the serial ports and the configured point address from AppSettings. OK parses the typed
 * address and, on success, keeps it together with the combo box's text. The port result starts
 * empty and the address result starts as the configured one, so GetSerialPort is empty until
 * TakeChoice succeeds.
 */
#include "app/dialogs/dlgoptions.h"

#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include "app/settings/appsettings.h"
#include "app/settings/serialportnames.h"
#include "device/numbertext.h"

DlgOptions::DlgOptions(wxWindow* parent) : parent(parent), chosenAddress(AppSettings.address)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DLG_PARAMS");
    portChoice = XRCCTRL(*this, "ID_CH_SERIAL_PORT", wxComboBox);
    addressText = XRCCTRL(*this, "ID_TC_ADDRESS", wxTextCtrl);
    FillPorts();
    // The configured port stays offered and chosen, also when it is none of the offered names;
    // OK without a change keeps it.
    int configured = portChoice->FindString(AppSettings.serialPort, false);
    if (configured == wxNOT_FOUND && !AppSettings.serialPort.empty())
        configured = portChoice->Append(AppSettings.serialPort);
    portChoice->SetSelection(configured);
    const delvo_nexil::Address& address = AppSettings.address;
    // Each part is padded to three digits: 1, 20 and 255 show as "001.020.255".
    addressText->SetValue(FormatNumber("%03d.%03d.%03d", address.a, address.b, address.c));
}

void DlgOptions::FillPorts()
{
    for (const wxString& name : OfferedPortNames())
        portChoice->Append(name);
}

bool DlgOptions::TakeChoice()
{
    delvo_nexil::Address typed;
    if (!ParseAddress(addressText->GetValue(), typed))
    {
        wxMessageBox(_("Point address: enter three numbers from 0 to 255 separated by points, "
                       "for example 255.255.255"),
                     _("Error"), wxOK | wxICON_ERROR, this);
        addressText->SetFocus();
        addressText->SelectAll();
        return false;
    }
    chosenAddress = typed;
    // GetValue returns the box's text, so a typed device path that is not in the list is kept as
    // typed.
    chosenPort = portChoice->GetValue();
    return true;
}

void DlgOptions::OnOK(wxCommandEvent&)
{
    if (TakeChoice())
        EndModal(wxID_OK);
}

// clang-format off
wxBEGIN_EVENT_TABLE(DlgOptions, wxDialog)
    EVT_BUTTON(wxID_OK, DlgOptions::OnOK)
wxEND_EVENT_TABLE()
    // clang-format on
