/*
 * Keeps each virtual row's texts and series pointer in rows, which the toolkit reads back through
 * OnGetItemText. InsertItem grows rows and then sets the control's item count to match, while the
 * delete calls pass to the base control before changing rows. Any index outside rows is refused,
 * or yields an empty text or a null series.
 */
#include "app/frame/serieslistctrl.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(SeriesListCtrl, wxListCtrl);

long SeriesListCtrl::InsertItem(long index, const wxString& label)
{
    // Example: index 10 on 3 rows inserts at 3, the end; a negative index inserts at 0.
    const long row = std::clamp<long>(index, 0, static_cast<long>(rows.size()));
    auto inserted = std::make_unique<Row>();
    inserted->texts.front() = label;
    rows.insert(rows.begin() + row, std::move(inserted));
    // SetItemCount gives the virtual list its new size, and the refresh covers the inserted row
    // and every row it pushed down.
    SetItemCount(static_cast<long>(rows.size()));
    RefreshItems(row, static_cast<long>(rows.size()) - 1);
    return row;
}

bool SeriesListCtrl::SetItem(long index, int column, const wxString& label, int)
{
    if (!IsRow(index) || column < 0 || column >= SeriesColumnCount)
        return false;
    wxString& text = rows[index]->texts[column];
    if (text != label)
    {
        text = label;
        RefreshItem(index);
    }
    return true;
}

bool SeriesListCtrl::DeleteItem(long index)
{
    if (!IsRow(index))
        return false;
    // The list still reads the row's texts while it takes the row away.
    wxListCtrl::DeleteItem(index);
    rows.erase(rows.begin() + index);
    return true;
}

bool SeriesListCtrl::DeleteAllItems()
{
    wxListCtrl::DeleteAllItems();
    // Rows are cleared after the base call, in the same order as in DeleteItem.
    rows.clear();
    return true;
}

wxString SeriesListCtrl::OnGetItemText(long item, long column) const
{
    if (!IsRow(item) || column < 0 || column >= SeriesColumnCount)
        return wxString();
    return rows[item]->texts[column];
}

void SeriesListCtrl::SetRowSeries(long row, const Series* series)
{
    if (IsRow(row))
        rows[row]->series = series;
}

const Series* SeriesListCtrl::GetRowSeries(long row) const
{
    return IsRow(row) ? rows[row]->series : nullptr;
}

long SeriesListCtrl::FindRow(const Series* series) const
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [series](const auto& row) { return row->series == series; });
    // A null series finds no row, even though rows may hold null pointers.
    return series && found != rows.end() ? static_cast<long>(found - rows.begin()) : -1;
}
