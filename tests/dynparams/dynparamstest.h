#pragma once

// Shared pieces of the dynamic-parameter tests: a simulated point whose parameters the test
// chooses, its description read through the real link, and answers for the two dialogs.

#include "tests/windowtest/windowtest.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "device/algorithminfo.h"
#include "device/pointinfo.h"
#include "tests/sim/simulatedpoint.h"

class wxListCtrl;

// A dialog of class T, answered by the test's function (which gives the modal result). Any other
// dialog fails the test and is cancelled.
template <class T> class AnswerDialog : public wxExpectModalBase<wxDialog, AnswerDialog<T>>
{
public:
    explicit AnswerDialog(std::function<int(T&)> answer) : answer(std::move(answer)) {}

protected:
    int OnInvoked(wxDialog* dialog) const override
    {
        T* expected = dynamic_cast<T*>(dialog);
        if (!expected)
        {
            ADD_FAILURE() << "dialog \"" << dialog->GetTitle().utf8_string() << "\" instead of "
                          << typeid(T).name();
            return wxID_CANCEL;
        }
        return answer(*expected);
    }
    wxString GetDefaultDescription() const override { return typeid(T).name(); }

private:
    std::function<int(T&)> answer;
};

// A message box, answered with OK; its text is kept in *message.
class NoteMessage : public wxExpectModalBase<wxMessageDialog, NoteMessage>
{
public:
    explicit NoteMessage(wxString* message) : message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *message = dialog->GetMessage();
        EXPECT_EQ(dialog->GetTitle(), "Error");
        return wxID_OK;
    }

private:
    wxString* message;
};

// The parameter values the tests give a point: 12.345 as a float, the byte 7, a packed number
// and an address, in this order.
std::vector<kalvit_test::SimValue> SampleParameterValues();

// A point with the given parameters, three algorithms ("Integral", "Differential", "Window"),
// current algorithm 2 and no status bits.
void MakeParamPoint(kalvit_test::SimulatedPoint& point,
                    const std::vector<kalvit_test::SimValue>& values);

// The description and the algorithms as the commands read them.
void ReadPoint(kalvit_test::SimulatedPoint& point, PointInfo& info,
               std::vector<AlgorithmInfo>& algorithms);

// Column column of every row.
std::vector<wxString> ColumnTexts(const wxListCtrl& list, int column);
