#pragma once

#include <cstdint>

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// The dialog in which the operator defines a new series or changes one: name, quantity of
// measures, release time and true value. It changes no series itself: after ShowModal returns
// wxID_OK or RunCode the caller reads GetName, trueValue, quantity and time.
class DlgAddSeries : public wxDialog
{
public:
    // The modal result of the "Run" button: accept and run the series at once.
    static constexpr int RunCode = 1;

    // The new form: proposes the name "Series # <number>".
    DlgAddSeries(wxWindow* parent, int number, double trueValue, std::int32_t quantity,
                 std::int32_t time);
    // The edit form; labelText (the unit of the series' measures) goes into the true-value
    // label.
    DlgAddSeries(wxWindow* parent, const wxString& name, double trueValue,
                 const wxString& labelText, std::int32_t quantity, std::int32_t time);

    wxString GetName() const override { return name; }

    // Shows an error box and returns false while a field is refused (SeriesFieldMessage).
    bool Validate() override;
    // Takes the fields' texts into the results.
    void ReadControls();

    wxTextCtrl* GetNameField() const { return nameField; }
    wxTextCtrl* GetQuantityField() const { return quantityField; }
    wxTextCtrl* GetTimeField() const { return timeField; }
    wxTextCtrl* GetTrueValueField() const { return trueValueField; }
    wxStaticText* GetTrueValueLabel() const { return trueValueLabel; }

    std::int32_t quantity;
    std::int32_t time;
    double trueValue;
    wxString labelText;

private:
    void Load(wxWindow* parent);
    void FillControls();
    void OnOK(wxCommandEvent& event);
    void OnRun(wxCommandEvent& event);
    void Accept(int code);

    wxString name;
    wxStaticText* trueValueLabel = nullptr;
    wxTextCtrl* quantityField = nullptr;
    wxTextCtrl* timeField = nullptr;
    wxTextCtrl* nameField = nullptr;
    wxTextCtrl* trueValueField = nullptr;

    wxDECLARE_EVENT_TABLE();
};
