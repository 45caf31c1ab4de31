#pragma once

#include <vector>

#include <wx/string.h>

#include "app/run/dynparamsrows.h"

class wxChoice;
class wxListCtrl;
struct AlgorithmInfo;

// The list and the algorithm choice that both dynamic-parameter dialogs share.

// Creates the three columns (the editable value, the name, the point's value) and one row per
// entry of rows.
void FillDynParamList(wxListCtrl& list, const wxString& valueColumnTitle,
                      const std::vector<DynParamRow>& rows);

// What OK stores from the list and the choice: one value text and one variable number per
// parameter of the point, and the chosen algorithm (-1 when no item is selected).
void StoreDynParamList(const wxListCtrl& list, const wxChoice& choice, const PointInfo& point,
                       const std::vector<DynParamRow>& rows, DynParamsSettings& settings);

// Opens the label editor on column 0 of the row that holds the keyboard focus, if any.
void EditFocusedDynParam(wxListCtrl& list);

// A key pressed in the list: Enter and F2 open the label editor on the row that holds the
// keyboard focus, or on the first row when none holds it yet. True for these keys, which must not
// go on: Enter would reach the dialog's default button.
bool EditDynParamByKey(wxListCtrl& list, int keyCode);

// One item per algorithm, in order, showing its name; selects the item at selection (-1: none).
void FillAlgorithmChoice(wxChoice& choice, const std::vector<AlgorithmInfo>& algorithms,
                         int selection);
