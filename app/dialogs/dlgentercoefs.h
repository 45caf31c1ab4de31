#pragma once

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// The dialog in which the operator enters the two coefficients that head a task file. The caller
// reads registrationEfficiency and recalculationCoefficient only after ShowModal returned
// wxID_OK.
class DlgEnterCoefs : public wxDialog
{
public:
    // text names the unit in both labels.
    DlgEnterCoefs(wxWindow* parent, const wxString& text);

    // Takes both fields' leading numbers into the results, as OK does; a field whose number is
    // not finite is refused with a message naming it, the results stay as they were, and the
    // result is false.
    bool TakeValues();

    wxTextCtrl* GetEfficiencyField() const { return efficiencyField; }
    wxTextCtrl* GetCoefficientField() const { return coefficientField; }
    wxStaticText* GetEfficiencyLabel() const { return efficiencyLabel; }
    wxStaticText* GetCoefficientLabel() const { return coefficientLabel; }

    double registrationEfficiency = 0;
    double recalculationCoefficient = 0;

private:
    void OnOK(wxCommandEvent& event);
    bool RefuseField(wxTextCtrl& field, const wxStaticText& label);

    wxWindow* parent;
    wxTextCtrl* efficiencyField = nullptr;
    wxTextCtrl* coefficientField = nullptr;
    wxStaticText* coefficientLabel = nullptr;
    wxStaticText* efficiencyLabel = nullptr;
    wxString text;

    wxDECLARE_EVENT_TABLE();
};
