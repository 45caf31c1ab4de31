#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "device/address.h"

// The options dialog: the serial port and the point address of the settings.
class DlgOptions : public wxDialog
{
public:
    explicit DlgOptions(wxWindow* parent);

    // Takes the chosen port and the typed address, as OK does. False, with the address field
    // focused, when the text is not an address: the dialog then stays open.
    bool TakeChoice();

    wxString GetSerialPort() const { return chosenPort; }
    delvo_nexil::Address GetAddress() const { return chosenAddress; }

    static constexpr int PortCount = 128;

private:
    void FillPorts();
    void OnOK(wxCommandEvent& event);

    wxWindow* parent;
    wxChoice* portChoice = nullptr;
    wxTextCtrl* addressText = nullptr;
    wxString chosenPort;
    delvo_nexil::Address chosenAddress;

    wxDECLARE_EVENT_TABLE();
};
