#pragma once

// Shared pieces of the window tests of the series commands and the run: a main frame whose
// settings name a simulated point, dialog expectations, and actions taken while a run is busy.

#include "tests/windowtest/windowtest.h"

#include <functional>
#include <memory>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "app/dialogs/dlgaddseries.h"
#include "series/measure.h"
#include "tests/sim/simulatedpoint.h"

class MainFrame;
class wxProgressDialog;
class Series;
class SeriesList;

// The series dialog as the test fills it; the test's function gives the modal result.
template <> class wxExpectModal<DlgAddSeries> : public wxExpectModalBase<DlgAddSeries>
{
public:
    explicit wxExpectModal(std::function<int(DlgAddSeries&)> act) : act(std::move(act)) {}

protected:
    int OnInvoked(DlgAddSeries* dialog) const override { return act(*dialog); }

private:
    std::function<int(DlgAddSeries&)> act;
};

// Repeats step whenever the run lets events through, until step returns true.
class DuringRun : public wxTimer
{
public:
    explicit DuringRun(std::function<bool()> step);
    void Notify() override;

private:
    std::function<bool()> step;
};

// The progress dialog of the running series, or null.
wxProgressDialog* ShownProgressDialog();
// Presses Cancel in the open progress dialog; false when there is none.
bool PressProgressCancel();

class RunWindowTest : public testing::Test
{
protected:
    RunWindowTest();
    ~RunWindowTest() override;

    void Command(int id);
    // Appends a series to the current tab and its row, as the readers do.
    Series& AddSeries(const wxString& name, double trueValue, int quantity, int time);
    Series& AddSeriesWithMeasures(const wxString& name, const std::vector<Measure>& measures);
    void SelectRow(int row);
    SeriesList& CurrentList();
    int MeasureRows() const;
    wxString SeriesCell(int row, int column) const;

    // The samples that the releaser took, in order: every answer of the measure variable whose
    // counter differs from the one before.
    std::vector<kalvit_test::SimMeasureSample> TakenSamples() const;

    TempWorkingDirectory workingDirectory;
    kalvit_test::SimulatedPoint point;
    MainFrame* frame = nullptr;
};
