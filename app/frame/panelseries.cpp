/*
 * Keeps the tab's series list control in step with the tab's SeriesList and feeds the measures
 * panel from the selection. Rows are inserted, rewritten and removed through SeriesListCtrl, each
 * row naming its series, and GetRowSeries accepts a row only while its series still sits at the
 * same position of the tab's SeriesList. currentRow is shared state: the insert, update and delete
 * calls set it and SelectRow selects it, while the list's events set it from the toolkit's index.
 * RowBatch counts open batches so that selections made during a fill reach the measures panel
 * once, when the last batch closes; the Delete key, activation and the pop-up menu hand their work
 * to the main frame.
 */
#include "app/frame/panelseries.h"

#include <algorithm>

#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include "app/frame/contextmenupoint.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/seriesrowtexts.h"
#include "series/series.h"
#include "series/serieslist.h"

PanelSeries::PanelSeries(MainPanel* tab, MainFrame* frame, PanelMeasures* panelMeasures,
                         PanelStatus* panelStatus)
    : frame(frame), tab(tab), panelMeasures(panelMeasures), panelStatus(panelStatus)
{
    // LoadPanel creates this panel from the resource as a child of tab; the control lookup below
    // depends on it having run first.
    wxXmlResource::Get()->LoadPanel(this, tab, "ID_PANEL_SERIES");
    // XRCCTRL casts the resource's control to SeriesListCtrl, so the resource must declare that
    // class for ID_LIST_SERIES.
    list = XRCCTRL(*this, "ID_LIST_SERIES", SeriesListCtrl);
    const auto titles = SeriesColumnTitles();
    // Titles are translated here, at insertion, since SeriesColumnTitles hands back the
    // untranslated texts.
    for (int column = 0; column < SeriesColumnCount; ++column)
        list->InsertColumn(column, wxGetTranslation(titles[column]), wxLIST_FORMAT_LEFT);
    popupMenu.Append(MenuNewSeries, _("New series"));
    popupMenu.Append(MenuRunSeries, _("Run series"));
    popupMenu.Append(MenuEditSeries, _("Edit series"));
    popupMenu.Append(MenuDeleteSeries, _("Delete series"));
    popupMenu.Append(MenuDynParamsSeries, _("Dynamic params series"));
    popupMenu.Append(MenuCalcBlock, _("Calculation block"));
    popupMenu.Append(MenuRunCalcBlock, _("Run calculation block"));
    popupMenu.Append(MenuDeleteCalcBlock, _("Delete calculation block"));
    // Sizes the columns once at construction; later size changes come through OnSize.
    ResizeColumns();
}

PanelSeries::~PanelSeries() = default;

PanelSeries::RowBatch::RowBatch(PanelSeries& panel) : panel(panel)
{
    ++panel.openBatches;
}

PanelSeries::RowBatch::~RowBatch()
{
    // Only the outermost batch acts, when the count drops to zero, and only if a row was selected
    // inside it; closing a nested batch just decrements the count.
    if (--panel.openBatches > 0 || panel.selectedInBatch < 0)
        return;
    const int row = panel.selectedInBatch;
    // Cleared before showing, so the next batch starts with no pending row.
    panel.selectedInBatch = -1;
    // The operator may have turned to another tab while the batch yielded: the series is shown in
    // this panel's own tab, not in the current one.
    panel.ShowRowMeasures(row);
}

Series* PanelSeries::GetRowSeries(int row) const
{
    // The row's pointer is compared, not followed: the series it names may be gone.
    Series* atPosition = tab->GetSeriesList().GetSeries(row);
    // Example: once a series leaves the SeriesList, row 3 may still hold its pointer while
    // GetSeries(3) returns the series that moved up; the pointers differ and the row yields null.
    return atPosition && atPosition == list->GetRowSeries(row) ? atPosition : nullptr;
}

int PanelSeries::RowOf(const Series& series) const
{
    const int row = static_cast<int>(list->FindRow(&series));
    // FindRow gives -1 when no row holds the series, and GetRowSeries(-1) is null, so the check
    // fails and -1 comes back; a row whose series moved to another position also gives -1.
    return GetRowSeries(row) == &series ? row : -1;
}

void PanelSeries::ShowRowMeasures(int row)
{
    if (const Series* series = GetRowSeries(row))
        panelMeasures->ShowSeries(*series);
    else
        panelMeasures->Clear();
}

void PanelSeries::WriteRow(int row, const Series& series)
{
    const auto texts = SeriesRowTexts(series);
    for (int column = 0; column < SeriesColumnCount; ++column)
        list->SetItem(row, column, texts[column]);
}

void PanelSeries::SelectRow()
{
    // An out-of-range currentRow, including -1 after RowOf found nothing, leaves the selection as
    // it is.
    if (currentRow < 0 || currentRow >= list->GetItemCount())
        return;
    list->SetItemState(currentRow, wxLIST_STATE_SELECTED, 0x0F);
    list->RefreshItem(currentRow);
}

// Example: with 4 rows, number 0 gives row 0, number 3 gives row 2, and number 9 clamps to 5,
// giving row 4, the end.
int PanelSeries::RowForNumber(int number) const
{
    // A number given from outside may lie beyond the list: such a row goes at an end.
    return std::clamp(number, 1, list->GetItemCount() + 1) - 1;
}

void PanelSeries::InsertRow(int row, const Series& series)
{
    // The requested row is clamped to 0 through the row count, and currentRow takes the index the
    // control returns, which the next three calls rely on.
    currentRow =
        static_cast<int>(list->InsertItem(std::clamp(row, 0, GetRowCount()), wxEmptyString));
    list->SetRowSeries(currentRow, &series);
    WriteRow(currentRow, series);
    SelectRow();
}

void PanelSeries::AddRow(const Series& series)
{
    InsertRow(RowForNumber(series.GetNumber()), series);
}

void PanelSeries::AddRows(const SeriesList& seriesList)
{
    // An empty list opens no batch, so the measures panel keeps what it shows.
    if (seriesList.series.empty())
        return;
    // The batch lives to the end of the method, so its destructor runs after the final SelectRow
    // and shows the last selected row.
    RowBatch batch(*this);
    // Each series is appended at the end regardless of its number, so row i takes the series at
    // index i of the given list.
    for (const auto& series : seriesList.series)
        InsertRow(GetRowCount(), *series);
    // currentRow was left at the last inserted row, so that row is selected.
    SelectRow();
}

void PanelSeries::UpdateRow(const Series& series)
{
    // A series with no matching row is ignored, and currentRow stays unchanged.
    const int row = RowOf(series);
    if (row < 0)
        return;
    currentRow = row;
    WriteRow(currentRow, series);
    SelectRow();
}

void PanelSeries::RenumberRows()
{
    // Rows whose series no longer matches their position keep their old number.
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (const Series* series = GetRowSeries(row))
            list->SetItem(row, 0, SeriesNumberText(series->GetNumber()));
}

void PanelSeries::DeleteSelectedRow()
{
    if (currentRow < 0 || currentRow >= list->GetItemCount())
        return;
    // The rows behind the deleted one shift up, so currentRow now names the row that followed it.
    list->DeleteItem(currentRow);
    const int rows = list->GetItemCount();
    // An emptied list keeps currentRow at the deleted index and selects nothing.
    if (rows == 0)
        return;
    // Example: with 5 rows, deleting row 4 leaves 4 rows, so currentRow moves from 4 to 3.
    if (currentRow == rows)
        currentRow = rows - 1;
    // Numbers come from the position, row + 1, not from the series, and only the shifted rows are
    // rewritten; the rows before currentRow keep theirs.
    for (int row = currentRow; row < rows; ++row)
        list->SetItem(row, 0, SeriesNumberText(row + 1));
    SelectRow();
}

void PanelSeries::SelectCurrent()
{
    SelectRow();
}

void PanelSeries::ClearList()
{
    list->DeleteAllItems();
}

void PanelSeries::ResizeColumns()
{
    // SeriesColumnWidths divides the client width, less the scroll arrow metric, among the columns
    // by fixed shares.
    const auto widths = SeriesColumnWidths(GetClientSize().GetWidth(),
                                           wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_Y));
    for (int column = 0; column < SeriesColumnCount; ++column)
        list->SetColumnWidth(column, widths[column]);
}

int PanelSeries::GetFirstSelectedRow() const
{
    // Starting from -1 makes GetNextItem search from the top; it returns -1 when no row is
    // selected.
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void PanelSeries::PreparePopupMenu()
{
    // The list's selection, not currentRow, decides whether the series items are enabled.
    const bool selected = GetFirstSelectedRow() != -1;
    for (int id :
         {MenuRunSeries, MenuEditSeries, MenuDynParamsSeries, MenuDeleteSeries, MenuCalcBlock})
        popupMenu.Enable(id, selected);
    bool hasCalcBlock = false;
    if (selected)
    {
        // The calculation block items look at currentRow's series, not at the first selected row;
        // a row whose series no longer matches counts as having no block.
        const Series* series = GetRowSeries(currentRow);
        hasCalcBlock = series && !series->GetCalcBlock().empty();
    }
    popupMenu.Enable(MenuRunCalcBlock, hasCalcBlock);
    popupMenu.Enable(MenuDeleteCalcBlock, hasCalcBlock);
}

void PanelSeries::ShowPopupMenu(const wxPoint& point)
{
    PreparePopupMenu();
    frame->PopupMenuOver(*this, popupMenu, point);
}

void PanelSeries::OnSeriesSelected(wxListEvent& event)
{
    currentRow = static_cast<int>(event.GetIndex());
    // Inside a batch only the latest selected row is kept, each new selection overwriting the
    // last.
    if (openBatches > 0)
        selectedInBatch = currentRow;
    else
        ShowRowMeasures(currentRow);
}

void PanelSeries::OnListKeyDown(wxListEvent& event)
{
    if (event.GetKeyCode() == WXK_DELETE)
    {
        // As the menu's Delete series, so that it is refused alike while the frame is busy.
        wxCommandEvent command(wxEVT_MENU, MenuDeleteSeries);
        frame->ProcessWindowEvent(command);
        // The key is consumed, not skipped, so the control does no default handling of Delete.
        return;
    }
    // Any other key goes on to the control's default handling.
    event.Skip();
}

void PanelSeries::OnSeriesActivated(wxListEvent& event)
{
    currentRow = static_cast<int>(event.GetIndex());
    if (currentRow == -1)
        return;
    // A row whose series no longer matches its position runs nothing.
    if (Series* series = GetRowSeries(currentRow))
        frame->RunSeriesAndCalcBlock(*tab, *series);
}

void PanelSeries::OnContextMenu(wxContextMenuEvent& event)
{
    // While the frame is busy no menu is shown.
    if (frame->IsBusy())
        return;
    ShowPopupMenu(ContextMenuPoint(*this, event));
}

void PanelSeries::OnSize(wxSizeEvent& event)
{
    // Skipped first, so the default size handling still runs.
    event.Skip();
    // The check covers size events that arrive before the constructor has set list and inserted
    // its columns.
    if (list && list->GetColumnCount() > 0)
        ResizeColumns();
}

// clang-format off
wxBEGIN_EVENT_TABLE(PanelSeries, wxPanel)
    EVT_LIST_ITEM_SELECTED(XRCID("ID_LIST_SERIES"), PanelSeries::OnSeriesSelected)
    EVT_LIST_KEY_DOWN(XRCID("ID_LIST_SERIES"), PanelSeries::OnListKeyDown)
    EVT_LIST_ITEM_ACTIVATED(XRCID("ID_LIST_SERIES"), PanelSeries::OnSeriesActivated)
    EVT_CONTEXT_MENU(PanelSeries::OnContextMenu)
    EVT_SIZE(PanelSeries::OnSize)
wxEND_EVENT_TABLE()
