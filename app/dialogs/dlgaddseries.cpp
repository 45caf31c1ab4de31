/*
 * Builds the series dialog from the XRC resource and fills its fields from the constructor's
 * values. On OK or Run it checks the texts with SeriesFieldMessage, then copies them into the
 * public results and ends the modal loop with that button's code. Both constructors end in Load;
 * the edit form only retitles the dialog afterwards. A refused field keeps the dialog open and
 * leaves the results unchanged.
 */
#include "app/dialogs/dlgaddseries.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/seriesdialogfields.h"
#include "app/settings/leadingnumber.h"
#include "device/numbertext.h"
#include "documents/documentshape.h"

// Run ends the dialog with RunCode instead of wxID_OK, so the caller can tell the two buttons
// apart from ShowModal's result.
wxBEGIN_EVENT_TABLE(DlgAddSeries, wxDialog) EVT_BUTTON(wxID_OK, DlgAddSeries::OnOK)
    EVT_BUTTON(XRCID("ID_RUN"), DlgAddSeries::OnRun) wxEND_EVENT_TABLE()

        DlgAddSeries::DlgAddSeries(wxWindow* parent, int number, double trueValue,
                                   std::int32_t quantity, std::int32_t time)
    : quantity(quantity), time(time), trueValue(trueValue),
      name(FormatNumber(_("Series # %d"), number))
{
    Load(parent);
}

DlgAddSeries::DlgAddSeries(wxWindow* parent, const wxString& name, double trueValue,
                           const wxString& labelText, std::int32_t quantity, std::int32_t time)
    : quantity(quantity), time(time), trueValue(trueValue), labelText(labelText), name(name)
{
    Load(parent);
    SetTitle(_("Changing info about series"));
}

void DlgAddSeries::Load(wxWindow* parent)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DLG_ADD_SERIES");
    trueValueLabel = XRCCTRL(*this, "ID_ST_TRUE_VALUE", wxStaticText);
    quantityField = XRCCTRL(*this, "ID_ADD_QUANTITY", wxTextCtrl);
    timeField = XRCCTRL(*this, "ID_ADD_TC_TIME", wxTextCtrl);
    nameField = XRCCTRL(*this, "ID_ADD_TC_NAME", wxTextCtrl);
    trueValueField = XRCCTRL(*this, "ID_ADD_TC_TRUE_VALUE", wxTextCtrl);
    // A longer name could not be saved: Open refuses a text of more characters.
    nameField->SetMaxLength(LongestDocumentText);
    // The controls must be found before they are filled; FillControls also sets the label text
    // that names the unit.
    FillControls();
    // The label names the series' unit only now: a long unit widens the dialog instead of being
    // cut.
    if (wxSizer* sizer = GetSizer())
    {
        wxSize size = GetClientSize();
        // IncTo only grows each dimension, so a short label keeps the resource's size. Centre
        // places the dialog again after any widening.
        size.IncTo(sizer->GetMinSize());
        SetClientSize(size);
        Layout();
        Centre();
    }
}

void DlgAddSeries::FillControls()
{
    nameField->SetValue(name);
    trueValueField->SetValue(FormatNumber("%g", trueValue));
    timeField->SetValue(FormatNumber("%d", time));
    quantityField->SetValue(FormatNumber("%d", quantity));
    trueValueLabel->SetLabel(wxString::Format(_("True value for current series (%s)"), labelText));
}

bool DlgAddSeries::Validate()
{
    const wxString message = SeriesFieldMessage(quantityField->GetValue(), timeField->GetValue(),
                                                trueValueField->GetValue());
    if (message.empty())
        return true;
    wxMessageBox(message, _("Error"), wxOK | wxICON_ERROR, nullptr);
    return false;
}

void DlgAddSeries::ReadControls()
{
    quantity = LeadingInteger(quantityField->GetValue());
    time = LeadingInteger(timeField->GetValue());
    name = nameField->GetValue();
    trueValue = LeadingDecimal(trueValueField->GetValue());
}

void DlgAddSeries::Accept(int code)
{
    // The check comes before the read, so the results change only when every field passes. The
    // read comes before EndModal, so the results are set when ShowModal returns.
    if (!Validate())
        return;
    ReadControls();
    EndModal(code);
}

void DlgAddSeries::OnOK(wxCommandEvent&)
{
    Accept(wxID_OK);
}

void DlgAddSeries::OnRun(wxCommandEvent&)
{
    // RunCode takes the same check and read as OK; only the modal result differs.
    Accept(RunCode);
}
