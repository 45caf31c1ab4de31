/*
 * Loads the measures panel from the XRC resources, fills its list either from a stored series or
 * one row at a time during a run, and shows the series statistics. A click on a column title sorts
 * through MeasureSortKeys, which is built into sortState just for the length of the sort and read
 * by the static CompareRows. Resizing the panel shares the list's width among the columns.
 */
#include "app/frame/panelmeasures.h"

#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include "app/frame/mainpanel.h"
#include "app/frame/measurerows.h"
#include "series/measure.h"
#include "series/series.h"

PanelMeasures::PanelMeasures(MainPanel* tab, MainFrame* frame) : frame(frame), tab(tab)
{
    // The controls exist only after the panel is loaded, so the XRCCTRL lookups must come after
    // it.
    wxXmlResource::Get()->LoadPanel(this, tab, "ID_PANEL_MEASURES");
    list = XRCCTRL(*this, "ID_LIST_MEASURES", wxListCtrl);
    average = XRCCTRL(*this, "ID_TEXT_AVERAGE", wxTextCtrl);
    minimum = XRCCTRL(*this, "ID_TEXT_MINIMIZE", wxTextCtrl);
    maximum = XRCCTRL(*this, "ID_TEXT_MAXIMIZE", wxTextCtrl);
    deviation = XRCCTRL(*this, "ID_TEXT_AVERAGE2", wxTextCtrl);
    digression = XRCCTRL(*this, "ID_TEXT_DIGRESSION", wxTextCtrl);
    // The columns must exist before ResizeColumns sets their widths.
    for (int column = 0; column < MeasureColumnCount; ++column)
        list->InsertColumn(column, GetColumnTitle(column), wxLIST_FORMAT_LEFT);
    ResizeColumns();
}

void PanelMeasures::Clear()
{
    list->DeleteAllItems();
    for (wxTextCtrl* field : {average, minimum, maximum, deviation, digression})
        field->ChangeValue(wxEmptyString);
}

void PanelMeasures::ShowSeries(const Series& series)
{
    Clear();
    for (int index = 0; index < series.GetMeasureCount(); ++index)
    {
        const auto texts = SeriesMeasureRowTexts(series, index);
        list->InsertItem(index, texts[0]);
        // The item data is the measure index, which MeasureSortKeys stores in its vector.
        list->SetItemData(index, index);
        for (int column = 1; column < MeasureColumnCount; ++column)
            list->SetItem(index, column, texts[column]);
    }
    average->ChangeValue(series.AverageText());
    minimum->ChangeValue(series.MinimumText());
    maximum->ChangeValue(series.MaximumText());
    deviation->ChangeValue(series.DeviationText());
    digression->ChangeValue(series.RelativeErrorText());
}

void PanelMeasures::ShowDigression(const Series& series)
{
    digression->ChangeValue(series.RelativeErrorText());
}

void PanelMeasures::AddMeasure(const Measure& measure, int index)
{
    const auto texts = LiveMeasureRowTexts(measure);
    // The row is inserted with empty text, and then all four columns are set, column 0 included.
    const long row = list->InsertItem(index, wxEmptyString);
    // Every row carries its own index, so that a sort of the live rows finds each of them.
    list->SetItemData(row, index);
    for (int column = 0; column < MeasureColumnCount; ++column)
        list->SetItem(row, column, texts[column]);
    // The last row is the new one when index is the end of the list.
    const long last = list->GetItemCount() - 1;
    // The mask includes the focused state but the state does not, so this selects the row and
    // clears its focus; the next call then sets the focus.
    list->SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->SetItemState(last, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list->EnsureVisible(last);
    // The list lays its rows out and paints them only when idle, which a run never is: the row
    // shows now, when its measure completes.
    list->Update();
}

void PanelMeasures::ResizeColumns()
{
    const auto widths = MeasureColumnWidths(GetClientSize().GetWidth(),
                                            wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_Y));
    for (int column = 0; column < MeasureColumnCount; ++column)
        list->SetColumnWidth(column, widths[column]);
}

wxString PanelMeasures::GetColumnTitle(int column) const
{
    // Any column outside 0 to 3 gets an empty title.
    if (column < 0 || column >= MeasureColumnCount)
        return wxEmptyString;
    return wxGetTranslation(MeasureColumnTitles()[column]);
}

void PanelMeasures::ResetColumnTitles()
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    for (int column = 0; column < MeasureColumnCount; ++column)
    {
        item.SetText(GetColumnTitle(column));
        list->SetColumn(column, item);
    }
}

void PanelMeasures::SortByColumn(int column)
{
    if (column < 0 || column >= list->GetColumnCount())
        return;
    // Clicking the same column toggles the direction, and a new column starts ascending: column 2
    // clicked twice sorts it ascending, then descending.
    sortState.sortAscending = column == sortState.sortColumn ? !sortState.sortAscending : true;
    sortState.sortColumn = column;
    // The comparison may not read the list while the list sorts its rows, so it is given the
    // keys beforehand, each text read and parsed once.
    const int rows = list->GetItemCount();
    sortState.keys = std::make_unique<MeasureSortKeys>(column, sortState.sortAscending, rows);
    for (int row = 0; row < rows; ++row)
        sortState.keys->Add(list->GetItemData(row), list->GetItemText(row, column));
    // SortItems hands CompareRows the item data of two rows and a pointer to sortState.
    list->SortItems(CompareRows, reinterpret_cast<wxIntPtr>(&sortState));
    // With the keys released, CompareRows returns 0 if it is called outside a sort.
    sortState.keys.reset();

    // All titles are reset first, so that only the sorted column keeps a mark.
    ResetColumnTitles();
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(SortedColumnTitle(GetColumnTitle(column), sortState.sortAscending));
    list->SetColumn(column, item);
}

int wxCALLBACK PanelMeasures::CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr sortState)
{
    const SortState& state = *reinterpret_cast<const SortState*>(sortState);
    return state.keys ? state.keys->Compare(first, second) : 0;
}

void PanelMeasures::OnColumnClick(wxListEvent& event)
{
    SortByColumn(event.GetColumn());
}

void PanelMeasures::OnSize(wxSizeEvent& event)
{
    // Skipping the event lets the default handling lay the panel out.
    event.Skip();
    // Size events can arrive while the panel loads, before the list exists or has columns.
    if (list && list->GetColumnCount() > 0)
        ResizeColumns();
}

// clang-format off
wxBEGIN_EVENT_TABLE(PanelMeasures, wxPanel)
    EVT_LIST_COL_CLICK(XRCID("ID_LIST_MEASURES"), PanelMeasures::OnColumnClick)
    EVT_SIZE(PanelMeasures::OnSize)
wxEND_EVENT_TABLE()
