/*
 * Loads the dialog from the XRC resource and puts the unit text into both labels. Both fields
 * start at 0.0. On OK the leading finite number of each field goes into the public results, and
 * the dialog closes only when both fields pass.
 */
#include "app/dialogs/dlgentercoefs.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/settings/leadingnumber.h"
#include "device/numbertext.h"

DlgEnterCoefs::DlgEnterCoefs(wxWindow* parent, const wxString& text) : parent(parent), text(text)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DLG_END_SERIES");
    efficiencyField = XRCCTRL(*this, "ID_TC_NAME", wxTextCtrl);
    coefficientField = XRCCTRL(*this, "ID_TC_TRUE_VALUE", wxTextCtrl);
    coefficientLabel = XRCCTRL(*this, "ID_ST_TRUE_VALUE", wxStaticText);
    efficiencyLabel = XRCCTRL(*this, "ID_ST_NAME", wxStaticText);
    // The labels are formatted here, so RefuseField quotes them with the unit included.
    efficiencyLabel->SetLabel(wxString::Format(_("Effectivity of registration (%s)"), text));
    coefficientLabel->SetLabel(wxString::Format(_("Coefficient of recalculation (%s)"), text));
    efficiencyField->SetValue(FormatNumber("%.1f", 0.0));
    coefficientField->SetValue(FormatNumber("%.1f", 0.0));
    SetTitle(_("Enter the coefficients"));
}

bool DlgEnterCoefs::TakeValues()
{
    // Read as the C library reads numbers: a decimal comma ends the number.
    const std::optional<double> efficiency = LeadingFiniteNumber(efficiencyField->GetValue());
    // Both fields are read first, but the efficiency field is judged first. When both fail, only
    // its message is shown and it takes the focus.
    const std::optional<double> coefficient = LeadingFiniteNumber(coefficientField->GetValue());
    if (!efficiency)
        return RefuseField(*efficiencyField, *efficiencyLabel);
    if (!coefficient)
        return RefuseField(*coefficientField, *coefficientLabel);
    // The results are assigned only after both checks pass, so a refusal leaves both of them as
    // they were.
    registrationEfficiency = *efficiency;
    recalculationCoefficient = *coefficient;
    return true;
}

bool DlgEnterCoefs::RefuseField(wxTextCtrl& field, const wxStaticText& label)
{
    wxMessageBox(wxString::Format(_("The field \"%s\" holds no finite number"), label.GetLabel()),
                 _("Error"), wxOK | wxICON_ERROR, this);
    // The focus returns to the refused field, and OnOK skips EndModal, so the dialog stays open
    // for a correction.
    field.SetFocus();
    return false;
}

void DlgEnterCoefs::OnOK(wxCommandEvent&)
{
    if (TakeValues())
        EndModal(wxID_OK);
}

// clang-format off
wxBEGIN_EVENT_TABLE(DlgEnterCoefs, wxDialog)
    EVT_BUTTON(wxID_OK, DlgEnterCoefs::OnOK)
wxEND_EVENT_TABLE()
    // clang-format on
