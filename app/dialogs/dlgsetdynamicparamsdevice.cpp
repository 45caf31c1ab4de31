/*
 * Shows the same parameter list and algorithm choice as the series dialog, but without the set and
 * rollback flags. The rows start from the point's description alone. OK writes the edited values
 * and the chosen algorithm into a default-built settings member, which GetSettings returns.
 */
#include "app/dialogs/dlgsetdynamicparamsdevice.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dynparamslist.h"

DlgSetDynamicParamsDevice::DlgSetDynamicParamsDevice(wxWindow* parent, const PointInfo& pointInfo,
                                                     const std::vector<AlgorithmInfo>& algorithms)
    : pointInfo(pointInfo), algorithms(algorithms), rows(MakeDynParamRows(pointInfo, {}))
{
    wxXmlResource::Get()->LoadDialog(this, parent, "ID_DYNAMIC_PARAMS_DEVICE");
    paramList = XRCCTRL(*this, "ID_LC_DYNAMIC_PARAMS", wxListCtrl);
    algorithmChoice = XRCCTRL(*this, "ID_CH_ALGORITHMS", wxChoice);
    FillControls();
}

void DlgSetDynamicParamsDevice::FillControls()
{
    FillDynParamList(*paramList, _("New parameter"), rows);
    FillAlgorithmChoice(
        *algorithmChoice, algorithms,
        PreselectedAlgorithm(settings.algorithm, pointInfo.algorithm, algorithms.size()));
}

bool DlgSetDynamicParamsDevice::TransferDataFromWindow()
{
    // No flag is assigned anywhere in this class, so all four keep their default.
    StoreDynParamList(*paramList, *algorithmChoice, pointInfo, rows, settings);
    return true;
}

void DlgSetDynamicParamsDevice::OnOK(wxCommandEvent&)
{
    AcceptAndClose();
}

void DlgSetDynamicParamsDevice::OnParamActivated(wxListEvent&)
{
    EditFocusedDynParam(*paramList);
}

void DlgSetDynamicParamsDevice::OnParamKey(wxListEvent& event)
{
    // Keys that EditDynParamByKey does not handle are passed on to the list's own handling.
    if (!EditDynParamByKey(*paramList, event.GetKeyCode()))
        event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(DlgSetDynamicParamsDevice, wxDialog)
    EVT_BUTTON(wxID_OK, DlgSetDynamicParamsDevice::OnOK)
    EVT_LIST_ITEM_ACTIVATED(XRCID("ID_LC_DYNAMIC_PARAMS"),
                            DlgSetDynamicParamsDevice::OnParamActivated)
    EVT_LIST_KEY_DOWN(XRCID("ID_LC_DYNAMIC_PARAMS"), DlgSetDynamicParamsDevice::OnParamKey)
wxEND_EVENT_TABLE()
