/*
 * Helpers for window tests of the main frame. A timer repeats a step while a modal run lets events
 * through, and two functions find the shown progress dialog and press its Cancel button. A fixture
 * builds a MainFrame over a demo SimulatedPoint, adds series straight to the current SeriesList
 * and its panel, selects rows, and reads back list cells and the samples the point served.
 */
#include "tests/run/runwindow.h"

#include <cstring>

#include <wx/progdlg.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "device/exception.h"
#include "series/series.h"
#include "series/serieslist.h"

using kalvit_test::SimMeasureSample;
using kalvit_test::SimRequest;

DuringRun::DuringRun(std::function<bool()> step) : step(std::move(step))
{
    // The timer fires every 10 ms from construction.
    Start(10);
}

void DuringRun::Notify()
{
    // The timer stops once step returns true, so step runs until it reports its work done.
    if (step())
        Stop();
}

wxProgressDialog* ShownProgressDialog()
{
    // Returns the first shown progress dialog among all top-level windows; hidden ones are
    // skipped.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxProgressDialog*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

bool PressProgressCancel()
{
    wxProgressDialog* dialog = ShownProgressDialog();
    wxWindow* button = dialog ? dialog->FindWindow(wxID_CANCEL) : nullptr;
    if (!button)
        return false;
    // The click goes to the Cancel button's own event handler, as a user's click would, instead of
    // closing the dialog directly.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

RunWindowTest::RunWindowTest()
{
    // The point and the settings are set up before the frame is created and shown.
    kalvit_test::MakeDemoPoint(point, 2);
    AppSettings.serialPort = point.DevicePath();
    AppSettings.address = delvo_nexil::Address{255, 255, 255};
    frame = new MainFrame;
    frame->Show();
}

RunWindowTest::~RunWindowTest()
{
    // The frame is gone before the point and working-directory members are destroyed after this
    // body.
    DestroyAndWait(frame);
}

void RunWindowTest::Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
}

SeriesList& RunWindowTest::CurrentList()
{
    return *frame->GetCurrentSeriesList();
}

Series& RunWindowTest::AddSeries(const wxString& name, double trueValue, int quantity, int time)
{
    SeriesList& list = CurrentList();
    // The new series is numbered one past the current count, so the first series in an empty list
    // is 1.
    const int number = static_cast<int>(list.series.size()) + 1;
    // The Series constructor takes time before quantity, the reverse of this helper's parameter
    // order.
    list.Add(std::make_unique<Series>(name, trueValue, number, time, quantity, wxString()));
    frame->GetCurrentPanelSeries()->AddRow(*list.series.back());
    return *list.series.back();
}

Series& RunWindowTest::AddSeriesWithMeasures(const wxString& name,
                                             const std::vector<Measure>& measures)
{
    SeriesList& list = CurrentList();
    const int number = static_cast<int>(list.series.size()) + 1;
    // These series get a fixed true value of 1.0 and 1 for both ints after the number.
    list.Add(std::make_unique<Series>(measures, name, 1.0, number, 1, 1, wxString()));
    frame->GetCurrentPanelSeries()->AddRow(*list.series.back());
    return *list.series.back();
}

void RunWindowTest::SelectRow(int row)
{
    wxListCtrl* list = frame->GetCurrentPanelSeries()->GetList();
    // Sets the selection on the chosen row and clears it on every other, so a row outside the list
    // leaves none selected.
    for (int other = 0; other < list->GetItemCount(); ++other)
        list->SetItemState(other, other == row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

int RunWindowTest::MeasureRows() const
{
    return frame->GetCurrentPanelMeasures()->GetList()->GetItemCount();
}

wxString RunWindowTest::SeriesCell(int row, int column) const
{
    return frame->GetCurrentPanelSeries()->GetList()->GetItemText(row, column);
}

std::vector<SimMeasureSample> RunWindowTest::TakenSamples() const
{
    // An answer of the measure variable: header, variable number, value, pulses and counter.
    constexpr std::size_t ValueAt = kalvit_test::sim_wire::HeaderSize + 1;
    std::vector<SimMeasureSample> samples;
    std::uint32_t previous = 0;
    for (const SimRequest& request : point.Requests())
    {
        if (request.variable != kalvit_test::SimulatedPoint::MeasureVariable ||
            request.answer.size() < ValueAt + 12)
            continue;
        SimMeasureSample sample;
        std::uint32_t counter = 0;
        std::memcpy(&sample.value, &request.answer[ValueAt], 4);
        std::memcpy(&sample.pulses, &request.answer[ValueAt + 4], 4);
        std::memcpy(&counter, &request.answer[ValueAt + 8], 4);
        // An answer counts as a sample only when its counter differs from the answer before. The
        // first comparison is with 0, so a counter of 0 is never taken.
        if (counter != previous)
            samples.push_back(sample);
        previous = counter;
    }
    return samples;
}
