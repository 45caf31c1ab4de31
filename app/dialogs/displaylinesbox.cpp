#include "app/dialogs/displaylinesbox.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

namespace
{

// What a message box adds to its text (caption, margins, the row of OK), in lines of text.
constexpr int kMessageBoxChromeLines = 10;
// A message box wraps its text at about this many characters.
constexpr int kMessageBoxWrapCharacters = 50;
constexpr int kMargin = 10;

// The height in pixels of a message box that shows the lines.
int MessageBoxHeight(const wxString& lines)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int wrap = kMessageBoxWrapCharacters * dc.GetCharWidth();
    int rows = kMessageBoxChromeLines;
    for (const wxString& line : wxSplit(lines, '\n', '\0'))
        rows += std::max(1, (dc.GetTextExtent(line).GetWidth() + wrap - 1) / wrap);
    return rows * dc.GetCharHeight();
}

wxRect WorkAreaNear(const wxWindow* near)
{
    const int index = near != nullptr ? wxDisplay::GetFromWindow(near) : wxNOT_FOUND;
    return wxDisplay(index != wxNOT_FOUND ? static_cast<unsigned>(index) : 0u).GetClientArea();
}

} // namespace

DisplayLinesBox::DisplayLinesBox(const wxString& lines, const wxRect& area)
    : wxDialog(nullptr, wxID_ANY, _("Information"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxBitmap icon = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX);
    text = new wxTextCtrl(this, wxID_ANY, lines, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxALL, kMargin);
    row->Add(text, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, kMargin);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                kMargin);
    SetSizer(column);
    // As wide as the longest line, and as a message box at least, as far as the screen goes; as
    // high as the screen.
    wxClientDC dc(text);
    dc.SetFont(text->GetFont());
    const int width = std::min(area.width, std::max(kMessageBoxWrapCharacters * dc.GetCharWidth(),
                                                    dc.GetMultiLineTextExtent(lines).GetWidth()) +
                                               icon.GetWidth() + 4 * kMargin +
                                               wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
    SetSize(area.x + (area.width - width) / 2, area.y, width, area.height);
    text->SetInsertionPoint(0);
}

void ShowDisplayLines(const wxString& lines, const wxWindow* near)
{
    const wxRect area = WorkAreaNear(near);
    if (MessageBoxHeight(lines) <= area.height)
    {
        wxMessageBox(lines, _("Information"), wxOK | wxICON_INFORMATION);
        return;
    }
    DisplayLinesBox box(lines, area);
    box.ShowModal();
}
