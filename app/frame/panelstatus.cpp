/*
 * Shows the point's status word on indicator pairs loaded from the resource, each pair a coloured
 * box and a label found by resource name. The constructor builds the names for bits 1 to
 * MaxBitCount; Indicator looks a window up by bit number and member pointer, and GetBox and
 * GetLabel cast the result, giving null for an out-of-range bit, a missing window or a window of
 * another type. SetBitNames stores the table whose styles ShowStatusWord later reads for each
 * box's colour, so it must run before a word is shown for the colours to match the table.
 */
#include "app/frame/panelstatus.h"

#include <algorithm>

#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "app/frame/statusbox.h"
#include "app/settings/appsettings.h"
#include "device/numbertext.h"
#include "device/serialportnexilprotocol.h"

namespace
{

wxColour ToWxColour(IndicatorColour colour)
{
    return wxColour(colour.red, colour.green, colour.blue);
}

} // namespace

PanelStatus::PanelStatus(wxWindow* tab)
{
    wxXmlResource::Get()->LoadPanel(this, tab, "ID_PANEL_STATUS");
    // Example: bit 3 gets the names ID_BMP_BIT_3 and ID_TEXT_BIT_3, stored at index 2.
    for (int bit = 1; bit <= StatusBits::MaxBitCount; ++bit)
        ids[bit - 1] = {FormatNumber("ID_BMP_BIT_%d", bit), FormatNumber("ID_TEXT_BIT_%d", bit)};
}

wxWindow* PanelStatus::Indicator(int bit, wxString StatusBitIds::*name) const
{
    if (bit < 1 || bit > StatusBits::MaxBitCount)
        return nullptr;
    // The member pointer picks which of the two names to look up, so boxes and labels share one
    // range check.
    return FindWindow(XRCID(ids[bit - 1].*name));
}

StatusBox* PanelStatus::GetBox(int bit) const
{
    return dynamic_cast<StatusBox*>(Indicator(bit, &StatusBitIds::box));
}

wxStaticText* PanelStatus::GetLabel(int bit) const
{
    return dynamic_cast<wxStaticText*>(Indicator(bit, &StatusBitIds::label));
}

void PanelStatus::SetBitNames(const StatusBits& bitNames)
{
    bits = bitNames;
    // The loop stops at the smaller of the table's count and MaxBitCount, so a longer table cannot
    // index past ids.
    for (int bit = 1; bit <= std::min(bits.GetBitCount(), StatusBits::MaxBitCount); ++bit)
        if (wxStaticText* label = GetLabel(bit))
            label->SetLabelText(bits.GetText(bit));
}

void PanelStatus::UpdateStatus(delvo_nexil::SerialPortNexilProtocol& protocol)
{
    std::uint16_t word = 0;
    protocol.ReadStatusWord(AppSettings.address, word);
    ShowStatusWord(word);
}

void PanelStatus::ShowStatusWord(std::uint16_t word)
{
    const wxColour buttonFace = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The colours of an enabled and of a disabled label. Set explicitly, they stay while a run's
    // progress dialog disables the frame, which would draw every label as disabled.
    const wxColour setText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxColour clearText = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    for (int bit = 1; bit <= StatusBits::MaxBitCount; ++bit)
    {
        // Example: word 0x0005 sets indicators 1 and 3, taken from bits 0 and 2.
        const bool set = (word >> (bit - 1)) & 1;
        if (wxStaticText* label = GetLabel(bit))
        {
            label->Enable(set);
            label->SetForegroundColour(set ? setText : clearText);
        }
        if (StatusBox* box = GetBox(bit))
        {
            // A set bit takes its style's colour from the table stored by SetBitNames; a clear bit
            // takes the button face.
            box->SetBackgroundColour(set ? ToWxColour(bits.GetStyle(bit).GetColour()) : buttonFace);
            // Refresh is needed for the new background to be drawn.
            box->Refresh();
        }
    }
}

void PanelStatus::Reset()
{
    const wxColour buttonFace = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (int bit = 1; bit <= StatusBits::MaxBitCount; ++bit)
    {
        if (wxStaticText* label = GetLabel(bit))
            label->SetLabelText(" ");
        if (StatusBox* box = GetBox(bit))
        {
            box->SetBackgroundColour(buttonFace);
            box->Refresh();
        }
    }
    // Refreshes the whole panel after every indicator has changed.
    Refresh();
}
