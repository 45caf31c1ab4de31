#include "app/dialogs/dlgoptions.h"

#include <wx/xrc/xmlres.h>

#include "app/settings/appsettings.h"
#include "device/numbertext.h"

DlgOptions::DlgOptions(wxWindow* parent) : parent(parent), chosenAddress(AppSettings.address)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DLG_PARAMS");
    portChoice = static_cast<wxChoice*>(FindWindow(XRCID("ID_CH_SERIAL_PORT")));
    addressText = static_cast<wxTextCtrl*>(FindWindow(XRCID("ID_TC_ADDRESS")));
    FillPorts();
    portChoice->SetSelection(portChoice->FindString(AppSettings.serialPort, false));
    const delvo_nexil::Address& address = AppSettings.address;
    addressText->SetValue(FormatNumber("%03d.%03d.%03d", address.a, address.b, address.c));
}

void DlgOptions::FillPorts()
{
    for (int port = 1; port <= PortCount; ++port)
        portChoice->Append(FormatNumber("COM%d", port));
}

bool DlgOptions::TakeChoice()
{
    delvo_nexil::Address typed;
    if (!ParseAddress(addressText->GetValue(), typed))
    {
        addressText->SetFocus();
        addressText->SelectAll();
        return false;
    }
    chosenAddress = typed;
    chosenPort = portChoice->GetStringSelection();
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
