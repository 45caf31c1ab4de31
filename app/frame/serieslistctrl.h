#pragma once

#include <array>
#include <memory>
#include <vector>

#include <wx/listctrl.h>

#include "app/frame/seriesrowtexts.h"

class Series;

// The series list's control: a report list that keeps the texts of its rows itself and hands
// the toolkit only those of the rows it shows (a virtual list), so that inserting a row or
// renumbering every row costs no drawing work for the rows out of sight. The resource names it
// as the class of ID_LIST_SERIES. It offers the report list's row operations under their own
// names, which through this class change the kept texts: rows, selection and events behave as in
// a report list. Each row names the series it shows; the rows carry no item data and no images.
class SeriesListCtrl : public wxListCtrl
{
public:
    // Inserts a row before row index, or at the end when index lies beyond it, with label in
    // column 0; returns the row's index.
    long InsertItem(long index, const wxString& label);
    // The row is redrawn only when its text changes.
    bool SetItem(long index, int column, const wxString& label, int imageId = -1);
    void SetItemText(long index, const wxString& label) { SetItem(index, 0, label); }
    bool DeleteItem(long index);
    bool DeleteAllItems();

    // The series that the row shows: only compared, never followed here, since the series list
    // that owns it may have let it go.
    void SetRowSeries(long row, const Series* series);
    const Series* GetRowSeries(long row) const;
    // The row that shows series, or -1.
    long FindRow(const Series* series) const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    bool IsRow(long row) const { return row >= 0 && static_cast<size_t>(row) < rows.size(); }

    struct Row
    {
        std::array<wxString, SeriesColumnCount> texts;
        const Series* series = nullptr;
    };
    // Each row on its own, so that a row inserted on top of many moves pointers, not texts.
    std::vector<std::unique_ptr<Row>> rows;

    wxDECLARE_DYNAMIC_CLASS(SeriesListCtrl);
};
