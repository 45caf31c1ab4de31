#pragma once

#include <memory>
#include <vector>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "app/frame/serieslistctrl.h"
#include "app/run/releaseseries.h"
#include "device/exception.h"
#include "device/pointinfo.h"
#include "series/measure.h"

namespace delvo_nexil
{
class SerialPortNexilProtocol;
}

class MainFrame;
class MainPanel;
class PanelMeasures;
class PanelStatus;
class Series;
class SeriesList;

// The series list of a tab: one row per series of the tab's SeriesList, row i showing the series
// at index i, which the row names. Its pop-up menu's commands travel up to the main frame; it
// also runs a series on the point.
class PanelSeries : public wxPanel
{
public:
    PanelSeries(MainPanel* tab, MainFrame* frame, PanelMeasures* panelMeasures,
                PanelStatus* panelStatus);
    ~PanelSeries() override;

    // While a batch of rows is open (a document read filling the list), a row that becomes
    // selected does not show its series' measures at once: when the last batch closes, the
    // measures panel of this panel's tab shows the series of the row selected last, once.
    class RowBatch
    {
    public:
        explicit RowBatch(PanelSeries& panel);
        ~RowBatch();
        RowBatch(const RowBatch&) = delete;
        RowBatch& operator=(const RowBatch&) = delete;

    private:
        PanelSeries& panel;
    };

    // Where AddRow puts the row of a series of that number: at number - 1, kept within the list.
    // The series goes to the same position of the tab's SeriesList.
    int RowForNumber(int number) const;
    // Inserts the series' row at RowForNumber, names the series in it and selects it.
    void AddRow(const Series& series);
    // Inserts the series' row before row (kept within the list), its position in the tab's
    // SeriesList, names the series in it and selects it.
    void InsertRow(int row, const Series& series);
    // A row for every series of the list, row i showing the series at position i, in one batch.
    void AddRows(const SeriesList& list);
    // Rewrites the row that shows the series with its texts, makes it currentRow and selects it.
    void UpdateRow(const Series& series);
    // Writes every row's number from the series it shows.
    void RenumberRows();
    // Removes the row currentRow, renumbers the rows behind it and selects a neighbour.
    void DeleteSelectedRow();
    void SelectCurrent();
    // Deletes every row; currentRow keeps its value.
    void ClearList();
    void ResizeColumns();
    // Enables the pop-up menu's items for the list's selection; ShowPopupMenu then shows it.
    void PreparePopupMenu();
    void ShowPopupMenu(const wxPoint& point);

    SeriesListCtrl* GetList() const { return list; }
    int GetRowCount() const { return list->GetItemCount(); }
    // The first selected row from the top, or -1.
    int GetFirstSelectedRow() const;
    int GetCurrentRow() const { return currentRow; }
    // The series that the row shows; null for no row, or a row whose series is not at the row's
    // position of the tab's SeriesList.
    Series* GetRowSeries(int row) const;
    // The row that shows the series, at the series' position of the tab's SeriesList; -1 for none.
    int RowOf(const Series& series) const;
    // The measures panel of this panel's tab shows the row's series, or nothing for no row.
    void ShowRowMeasures(int row);
    void SetCurrentRow(int row) { currentRow = row; }
    const wxMenu& GetPopupMenu() const { return popupMenu; }

    // The run of a series on the point.
    void RunSeries(Series& series);
    // Thrown by ReleaseMeasures when the rollback failed after the run's measures were kept:
    // they are in its list, and the caller stores them before reporting the failure.
    struct RollbackFailedAfterMeasures
    {
        delvo_nexil::Exception error;
    };
    bool ReleaseMeasures(std::vector<Measure>& measures, Series& series);
    void RollbackDynParams(delvo_nexil::SerialPortNexilProtocol& protocol, Series& series,
                           const PointInfo& saved, int savedAlgorithm);

private:
    void OnSeriesSelected(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnSeriesActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSize(wxSizeEvent& event);
    void WriteRow(int row, const Series& series);
    // Selects the row currentRow, when it is a row of the list.
    void SelectRow();
    // The run's end when its measures are kept: the series takes them and the panels show it.
    void StoreMeasures(Series& series, const std::vector<Measure>& measures);
    // Selects the series' row and shows its measures in this panel's tab.
    void ShowRun(const Series& series);
    void PlaceProgressDialog(wxWindow& dialog) const;

    MainFrame* frame;
    MainPanel* tab;
    SeriesListCtrl* list = nullptr;
    int currentRow = -1;
    int openBatches = 0;
    // The row of the latest selection inside a batch, whose measures are still to be shown; -1
    // for none.
    int selectedInBatch = -1;
    // The releaser of the latest run, kept until the next run replaces it.
    std::unique_ptr<ReleaseSeriesOnTime> releaser;
    PanelMeasures* panelMeasures;
    PanelStatus* panelStatus;
    wxMenu popupMenu;

    wxDECLARE_EVENT_TABLE();
};
