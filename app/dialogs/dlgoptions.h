#pragma once

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "device/address.h"

// The options dialog: the serial port and the point address of the settings. The port is chosen
// from the offered names or typed as a device path.
class DlgOptions : public wxDialog
{
public:
    explicit DlgOptions(wxWindow* parent);

    // Takes the chosen port and the typed address, as OK does. False, after a message naming the
    // address field and with that field focused, when the text is not an address: the dialog then
    // stays open.
    bool TakeChoice();

    wxString GetSerialPort() const { return chosenPort; }
    delvo_nexil::Address GetAddress() const { return chosenAddress; }

private:
    void FillPorts();
    void OnOK(wxCommandEvent& event);

    wxWindow* parent;
    wxComboBox* portChoice = nullptr;
    wxTextCtrl* addressText = nullptr;
    wxString chosenPort;
    delvo_nexil::Address chosenAddress;

    wxDECLARE_EVENT_TABLE();
};
