/*
 * Builds the dynamic-parameter list and the algorithm choice, and reads them back. The operator
 * edits only the value column, through the label editor that EditDynParamByKey or
 * EditFocusedDynParam opens. StoreDynParamList then passes every row's value text, in row order,
 * to StoreDynParamValues together with the rows they were filled from.
 */
#include "app/dialogs/dynparamslist.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "device/algorithminfo.h"
#include "documents/documentshape.h"

namespace
{
// ValueColumn must stay 0: EditLabel edits only an item's first column, and FillDynParamList
// inserts the columns in this order.
enum Column
{
    ValueColumn,
    NameColumn,
    PointValueColumn
};

// Text i comes from row i, so it matches rows[i] as long as the list keeps the order it was filled
// in.
std::vector<wxString> ValueColumnTexts(const wxListCtrl& list)
{
    std::vector<wxString> texts;
    for (long row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, ValueColumn));
    return texts;
}

} // namespace

void FillDynParamList(wxListCtrl& list, const wxString& valueColumnTitle,
                      const std::vector<DynParamRow>& rows)
{
    list.InsertColumn(ValueColumn, valueColumnTitle, wxLIST_FORMAT_LEFT, 160);
    list.InsertColumn(NameColumn, _("Parameter"), wxLIST_FORMAT_LEFT, 320);
    list.InsertColumn(PointValueColumn, _("Parameter point"), wxLIST_FORMAT_LEFT, 130);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Rows are inserted at index i, so the list keeps the order of rows. Each column, the
        // first included, gets its text by SetItem.
        const long row = list.InsertItem(static_cast<long>(i), wxString());
        list.SetItem(row, ValueColumn, rows[i].editText);
        list.SetItem(row, PointValueColumn, rows[i].pointText);
        list.SetItem(row, NameColumn, rows[i].name);
    }
}

void StoreDynParamList(const wxListCtrl& list, const wxChoice& choice, const PointInfo& point,
                       const std::vector<DynParamRow>& rows, DynParamsSettings& settings)
{
    StoreDynParamValues(point, rows, ValueColumnTexts(list), settings);
    settings.algorithm = choice.GetSelection();
}

void EditFocusedDynParam(wxListCtrl& list)
{
    const long row = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // No row holds the focus, so there is nothing to edit. An empty list always ends here.
    if (row == -1)
        return;
    // A longer value could not be saved: Open refuses a text of more characters.
    if (wxTextCtrl* editor = list.EditLabel(row))
        editor->SetMaxLength(LongestDocumentText);
}

bool EditDynParamByKey(wxListCtrl& list, int keyCode)
{
    if (keyCode != WXK_RETURN && keyCode != WXK_NUMPAD_ENTER && keyCode != WXK_F2)
        return false;
    // Without a focused row, the first one takes the focus so that the key still opens an editor.
    // For example, F2 on a fresh three-row list edits row 0.
    if (list.GetItemCount() > 0 &&
        list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) == -1)
        list.SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    EditFocusedDynParam(list);
    return true;
}

void FillAlgorithmChoice(wxChoice& choice, const std::vector<AlgorithmInfo>& algorithms,
                         int selection)
{
    for (const AlgorithmInfo& algorithm : algorithms)
        choice.Append(algorithm.name);
    choice.SetSelection(selection);
}
