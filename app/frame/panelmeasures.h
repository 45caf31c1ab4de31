#pragma once

#include <memory>

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/frame/measuresortkeys.h"

struct Measure;
class MainFrame;
class MainPanel;
class Series;

// The measures of one series with its statistics. A click on a column title sorts the rows by
// that column and marks the title with the direction.
class PanelMeasures : public wxPanel
{
public:
    // What the sort comparison is handed: the column, the direction, and during a sort the
    // keys of that column by item data, read from the rows before the sort starts.
    struct SortState
    {
        int sortColumn = 0;
        bool sortAscending = true;
        std::unique_ptr<MeasureSortKeys> keys;
    };

    PanelMeasures(MainPanel* tab, MainFrame* frame);

    void Clear();
    void ShowSeries(const Series& series);
    void ShowDigression(const Series& series);
    // Appends a measure received during a run as row index and selects it.
    void AddMeasure(const Measure& measure, int index);
    void ResizeColumns();
    // The translated title of column 0 to 3; empty for any other column.
    wxString GetColumnTitle(int column) const;
    void ResetColumnTitles();
    // Sorts by column as a click on its title does.
    void SortByColumn(int column);
    static int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr sortState);

    wxListCtrl* GetList() const { return list; }
    wxTextCtrl* GetAverage() const { return average; }
    wxTextCtrl* GetMinimum() const { return minimum; }
    wxTextCtrl* GetMaximum() const { return maximum; }
    wxTextCtrl* GetDeviation() const { return deviation; }
    wxTextCtrl* GetDigression() const { return digression; }

private:
    void OnColumnClick(wxListEvent& event);
    void OnSize(wxSizeEvent& event);

    MainFrame* frame;
    MainPanel* tab;
    wxListCtrl* list = nullptr;
    wxTextCtrl* average = nullptr;
    wxTextCtrl* minimum = nullptr;
    wxTextCtrl* maximum = nullptr;
    wxTextCtrl* deviation = nullptr;
    wxTextCtrl* digression = nullptr;
    SortState sortState;

    wxDECLARE_EVENT_TABLE();
};
