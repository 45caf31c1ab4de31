#pragma once

#include <vector>

#include <wx/dialog.h>

#include "app/run/dynparamsrows.h"
#include "device/algorithminfo.h"
#include "device/pointinfo.h"
#include "series/dynparamssettings.h"

class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;

// Edits the dynamic-parameter settings of one series against the point's description as just
// read: the value texts a run applies, the algorithm and the four set and rollback flags.
class DlgSetDynamicParams : public wxDialog
{
public:
    // Raises delvo_nexil::Exception, before any window exists, when a parameter value of the
    // point has no text form.
    DlgSetDynamicParams(wxWindow* parent, const PointInfo& pointInfo,
                        const DynParamsSettings& settings,
                        const std::vector<AlgorithmInfo>& algorithms);

    // The settings as OK built them.
    DynParamsSettings GetSettings() const { return settings; }

    // What OK stores: the flags, one value text and one variable number per parameter of the
    // point, and the chosen algorithm.
    bool TransferDataFromWindow() override;

private:
    void FillControls();
    void OnSetParamsClicked(wxCommandEvent& event);
    void OnSetAlgorithmClicked(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnParamActivated(wxListEvent& event);
    void OnParamKey(wxListEvent& event);

    wxCheckBox* setParamsBox = nullptr;
    wxCheckBox* rollbackParamsBox = nullptr;
    wxCheckBox* setAlgorithmBox = nullptr;
    wxCheckBox* rollbackAlgorithmBox = nullptr;
    wxListCtrl* paramList = nullptr;
    wxChoice* algorithmChoice = nullptr;
    PointInfo pointInfo;
    DynParamsSettings settings;
    std::vector<AlgorithmInfo> algorithms;
    std::vector<DynParamRow> rows;

    wxDECLARE_EVENT_TABLE();
};
