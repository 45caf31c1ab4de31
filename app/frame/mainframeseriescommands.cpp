/*
 * These are the series commands of the current tab: new, edit, run, delete, delete calc block and
 * clear. Each command that acts on one series starts with TakeSelectedSeries, which takes the
 * first selected row, remembers it in the panel and reports when nothing is selected. Changes go
 * to the current series list, which is marked modified, and the matching row of the series panel
 * is then added, updated or removed. The code relies on currentSeriesList, currentPanelSeries and
 * currentPanelMeasures all belonging to the current tab.
 */
#include "app/frame/mainframe.h"

#include <memory>

#include <wx/msgdlg.h>

#include "app/dialogs/dlgaddseries.h"
#include "app/dialogs/question.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "series/series.h"
#include "series/serieslist.h"

namespace
{

// The first selected row, remembered by the panel for its pop-up menu and row deletion; -1 when
// none is selected.
int TakeSelectedRow(PanelSeries& panel)
{
    const int row = panel.GetFirstSelectedRow();
    panel.SetCurrentRow(row);
    return row;
}

bool Accepted(int result)
{
    // Both results accept the dialog; the run code also starts the new or edited series.
    return result == wxID_OK || result == DlgAddSeries::RunCode;
}

} // namespace

MainFrame::SelectedSeries MainFrame::TakeSelectedSeries()
{
    SelectedSeries selected;
    // Without a current tab the selection is returned as it was default-built, and no message is
    // shown.
    if (!HasCurrentTab())
        return selected;
    selected.row = TakeSelectedRow(*currentPanelSeries);
    selected.series = currentPanelSeries->GetRowSeries(selected.row);
    // The error box is shown here, so callers only return when the series is null.
    if (!selected.series)
        wxMessageBox(_("Need select item"), _("Error"), wxOK | wxICON_ERROR);
    return selected;
}

void MainFrame::OnNewSeries(wxCommandEvent&)
{
    MainPanel* tab = CurrentTabPanel();
    if (!tab)
        return;
    SeriesList& seriesList = *currentSeriesList;
    PanelSeries& panel = *currentPanelSeries;
    // The next number follows the row count: with 3 rows the dialog proposes 4.
    const int number = panel.GetRowCount() + 1;

    std::unique_ptr<DlgAddSeries> dialog;
    // An empty list has no series to copy values from, so the dialog gets a true value of 0.0, a
    // quantity of 1 and a time of 1.
    if (seriesList.series.empty())
        dialog = std::make_unique<DlgAddSeries>(this, number, 0.0, 1, 1);
    else
    {
        const int selected = TakeSelectedRow(panel);
        // The selected row is preferred; without a selection the tab's last-used position is
        // tried.
        const Series* model = panel.GetRowSeries(selected >= 0 ? selected : tab->GetLastSeries());
        // The last-used position may be gone since (series deleted, tab refilled): the last
        // series proposes its values then.
        if (!model)
            model = seriesList.series.back().get();
        dialog = std::make_unique<DlgAddSeries>(this, number, model->GetTrueValue(),
                                                model->GetQuantity(), model->GetTime());
    }
    const int result = dialog->ShowModal();

    // The selection is read again after the dialog closes, so the new series goes above the row
    // selected then. With no selection it goes to the end: with 5 series, position is 5 and the
    // series gets 6.
    int position = TakeSelectedRow(panel);
    if (position < 0)
        position = static_cast<int>(seriesList.series.size());
    if (!Accepted(result))
        return;

    // The next new series proposes its values from this position.
    tab->SetLastSeries(position);
    seriesList.modified = true;
    auto created = std::make_unique<Series>(dialog->GetName(), dialog->trueValue, position + 1,
                                            dialog->time, dialog->quantity, wxString());
    // The reference is taken before the move, because created is empty afterwards.
    Series& series = *created;
    seriesList.Insert(std::move(created), position);
    panel.AddRow(series);
    // An insertion in the middle shifts the rows below it, so all of them are renumbered.
    panel.RenumberRows();
    if (result == DlgAddSeries::RunCode)
    {
        seriesList.modified = true;
        panel.RunSeries(series);
    }
}

void MainFrame::OnEditSeries(wxCommandEvent&)
{
    const auto [series, row] = TakeSelectedSeries();
    if (!series)
        return;

    DlgAddSeries dialog(this, series->GetName(), series->GetTrueValue(), series->MeasureUnitText(0),
                        series->GetQuantity(), series->GetTime());
    const int result = dialog.ShowModal();
    if (!Accepted(result))
        return;

    series->SetName(dialog.GetName());
    series->SetTrueValue(static_cast<float>(dialog.trueValue));
    series->SetQuantity(dialog.quantity);
    series->SetTime(dialog.time);
    // Only a plain OK refreshes the relative error shown in the measures panel.
    if (result == wxID_OK)
        currentPanelMeasures->ShowDigression(*series);
    currentPanelSeries->UpdateRow(*series);
    currentSeriesList->modified = true;
    if (result == DlgAddSeries::RunCode)
        RunSeriesAndCalcBlock(*CurrentTabPanel(), *series);
}

void MainFrame::OnRunSeries(wxCommandEvent&)
{
    if (Series* series = TakeSelectedSeries().series)
        RunSeriesAndCalcBlock(*CurrentTabPanel(), *series);
}

void MainFrame::RunSeriesAndCalcBlock(MainPanel& tab, Series& series)
{
    // A row activated while other work runs would start a run inside it.
    if (IsBusy())
        return;
    // The work is held only after the busy check, so a nested activation returns without touching
    // it.
    WorkGuard::Hold busy(work);
    // Every run attempt counts as a change, whatever its outcome.
    tab.GetSeriesList().modified = true;
    tab.GetPanelSeries()->RunSeries(series);
    // Whatever the run's outcome, also when the operator declined to run the series again.
    if (!series.GetCalcBlock().empty())
        RunCalcBlockForSeries(tab, series);
}

void MainFrame::OnDeleteSeries(wxCommandEvent&)
{
    const auto [series, row] = TakeSelectedSeries();
    if (!series)
        return;
    if (!AnsweredYes(_("Are you sure want delete series?"), _("Confirmation"), false))
        return;
    // The list entry is erased first; EraseSeries ignores a row that shows no series.
    EraseSeries(row);
    currentPanelSeries->DeleteSelectedRow();
}

void MainFrame::OnDeleteCalcBlock(wxCommandEvent&)
{
    Series* series = TakeSelectedSeries().series;
    if (!series)
        return;
    currentSeriesList->modified = true;
    // An empty calc block is what makes RunSeriesAndCalcBlock skip the calc block step.
    series->SetCalcBlock(wxString());
    currentPanelSeries->UpdateRow(*series);
}

void MainFrame::OnClear(wxCommandEvent&)
{
    if (!HasCurrentTab())
        return;
    // Clearing does not mark the list modified.
    currentPanelSeries->ClearList();
    currentPanelMeasures->Clear();
    currentSeriesList->Clear();
}

void MainFrame::EraseSeries(int position)
{
    // Only the series that the row at position shows.
    if (!GetSeries(position))
        return;
    currentSeriesList->modified = true;
    currentSeriesList->Erase(position);
    // The measures panel is cleared because it may have been showing the erased series.
    currentPanelMeasures->Clear();
}
