#pragma once

#include <array>
#include <cstdint>

#include <wx/panel.h>
#include <wx/string.h>

#include "app/run/releaseprogress.h"
#include "device/statusbits.h"

class StatusBox;
class wxStaticText;
class wxWindow;

// The resource names of one status bit's indicator: its coloured box and its label.
struct StatusBitIds
{
    wxString box;
    wxString label;
};

// Sixteen indicators of the point's status bits, indicator k showing bit k - 1 of the status
// word: the label names the bit and is enabled while the bit is set, in the text colour of an
// enabled or a disabled label also while its frame is disabled; the box takes the bit's colour.
class PanelStatus : public wxPanel, public ReleaseStatus
{
public:
    explicit PanelStatus(wxWindow* tab);

    // Names the labels from the table, up to its bit count; the other labels keep their text.
    void SetBitNames(const StatusBits& bitNames);
    // Reads the status word at the configured point address and shows it; a failed read throws
    // before any indicator changes.
    void UpdateStatus(delvo_nexil::SerialPortNexilProtocol& protocol) override;
    void ShowStatusWord(std::uint16_t word);
    // Blank labels and uncoloured boxes; the labels keep their enabled state.
    void Reset();

    // Box and label of bit number 1 to 16; null for any other number.
    StatusBox* GetBox(int bit) const;
    wxStaticText* GetLabel(int bit) const;
    // The panel's own label stays reachable beside the bits' labels.
    using wxPanel::GetLabel;

private:
    wxWindow* Indicator(int bit, wxString StatusBitIds::*name) const;

    StatusBits bits;
    std::array<StatusBitIds, StatusBits::MaxBitCount> ids;
};
