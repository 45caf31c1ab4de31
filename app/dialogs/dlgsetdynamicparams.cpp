/*
 * Edits one series' dynamic-parameter settings against the point's description. The rows are built
 * from that description and the stored value texts in the member initialisers, before the resource
 * is loaded. FillControls shows the rows, the four flags and the preselected algorithm. Each "set"
 * box enables its own list or choice and the matching rollback box. OK goes through
 * AcceptAndClose, which runs TransferDataFromWindow; that writes the flags, the values and the
 * algorithm into settings for GetSettings.
 */
#include "app/dialogs/dlgsetdynamicparams.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dynparamslist.h"

DlgSetDynamicParams::DlgSetDynamicParams(wxWindow* parent, const PointInfo& pointInfo,
                                         const DynParamsSettings& settings,
                                         const std::vector<AlgorithmInfo>& algorithms)
    : pointInfo(pointInfo), settings(settings), algorithms(algorithms),
      rows(MakeDynParamRows(pointInfo, settings.values))
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DYNAMIC_PARAMS");
    setParamsBox = XRCCTRL(*this, "ID_CB_DONE_SET_PARAMS", wxCheckBox);
    rollbackParamsBox = XRCCTRL(*this, "ID_CB_ROLLBACK_PARAMS", wxCheckBox);
    setAlgorithmBox = XRCCTRL(*this, "ID_CB_DONE_SET_ALGO", wxCheckBox);
    rollbackAlgorithmBox = XRCCTRL(*this, "ID_CB_ROLLBACK_ALGO", wxCheckBox);
    paramList = XRCCTRL(*this, "ID_LC_DYNAMIC_PARAMS", wxListCtrl);
    algorithmChoice = XRCCTRL(*this, "ID_CH_ALGORITHMS", wxChoice);
    FillControls();
}

void DlgSetDynamicParams::FillControls()
{
    FillDynParamList(*paramList, _("Parameter series"), rows);
    setParamsBox->SetValue(settings.setParams);
    rollbackParamsBox->SetValue(settings.rollbackParams);
    setAlgorithmBox->SetValue(settings.setAlgorithm);
    rollbackAlgorithmBox->SetValue(settings.rollbackAlgorithm);
    // The preselection comes from the stored algorithm, the point's current one and the number of
    // algorithms offered.
    FillAlgorithmChoice(
        *algorithmChoice, algorithms,
        PreselectedAlgorithm(settings.algorithm, pointInfo.algorithm, algorithms.size()));
    // The enabled states start out matching the stored set flags; the two click handlers keep them
    // matched afterwards.
    paramList->Enable(settings.setParams);
    rollbackParamsBox->Enable(settings.setParams);
    algorithmChoice->Enable(settings.setAlgorithm);
    rollbackAlgorithmBox->Enable(settings.setAlgorithm);
}

void DlgSetDynamicParams::OnSetParamsClicked(wxCommandEvent&)
{
    const bool set = setParamsBox->IsChecked();
    paramList->Enable(set);
    rollbackParamsBox->Enable(set);
}

void DlgSetDynamicParams::OnSetAlgorithmClicked(wxCommandEvent&)
{
    const bool set = setAlgorithmBox->IsChecked();
    algorithmChoice->Enable(set);
    rollbackAlgorithmBox->Enable(set);
}

bool DlgSetDynamicParams::TransferDataFromWindow()
{
    settings.setParams = setParamsBox->IsChecked();
    // Disabled boxes still report their check, so a rollback flag keeps its last state even while
    // its set flag is off.
    settings.rollbackParams = rollbackParamsBox->IsChecked();
    settings.setAlgorithm = setAlgorithmBox->IsChecked();
    settings.rollbackAlgorithm = rollbackAlgorithmBox->IsChecked();
    // The list and the choice are stored whether or not they are enabled.
    StoreDynParamList(*paramList, *algorithmChoice, pointInfo, rows, settings);
    return true;
}

void DlgSetDynamicParams::OnOK(wxCommandEvent&)
{
    AcceptAndClose();
}

void DlgSetDynamicParams::OnParamActivated(wxListEvent&)
{
    EditFocusedDynParam(*paramList);
}

void DlgSetDynamicParams::OnParamKey(wxListEvent& event)
{
    // Keys that EditDynParamByKey does not handle are passed on to the list's own handling.
    if (!EditDynParamByKey(*paramList, event.GetKeyCode()))
        event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(DlgSetDynamicParams, wxDialog)
    EVT_CHECKBOX(XRCID("ID_CB_DONE_SET_PARAMS"), DlgSetDynamicParams::OnSetParamsClicked)
    EVT_CHECKBOX(XRCID("ID_CB_DONE_SET_ALGO"), DlgSetDynamicParams::OnSetAlgorithmClicked)
    EVT_BUTTON(wxID_OK, DlgSetDynamicParams::OnOK)
    EVT_LIST_ITEM_ACTIVATED(XRCID("ID_LC_DYNAMIC_PARAMS"), DlgSetDynamicParams::OnParamActivated)
    EVT_LIST_KEY_DOWN(XRCID("ID_LC_DYNAMIC_PARAMS"), DlgSetDynamicParams::OnParamKey)
wxEND_EVENT_TABLE()
