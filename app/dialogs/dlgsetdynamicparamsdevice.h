#pragma once

#include <vector>

#include <wx/dialog.h>

#include "app/run/dynparamsrows.h"
#include "device/algorithminfo.h"
#include "device/pointinfo.h"
#include "series/dynparamssettings.h"

class wxChoice;
class wxListCtrl;
class wxListEvent;

// Collects new parameter values and an algorithm for the point, shown against its description
// as just read; the caller writes them to the point at once.
class DlgSetDynamicParamsDevice : public wxDialog
{
public:
    // Raises delvo_nexil::Exception, before any window exists, when a parameter value of the
    // point has no text form.
    DlgSetDynamicParamsDevice(wxWindow* parent, const PointInfo& pointInfo,
                              const std::vector<AlgorithmInfo>& algorithms);

    // The settings as OK built them; the four flags are always false.
    DynParamsSettings GetSettings() const { return settings; }

    // What OK stores: one value text and one variable number per parameter of the point, and the
    // chosen algorithm.
    bool TransferDataFromWindow() override;

private:
    void FillControls();
    void OnOK(wxCommandEvent& event);
    void OnParamActivated(wxListEvent& event);
    void OnParamKey(wxListEvent& event);

    wxListCtrl* paramList = nullptr;
    PointInfo pointInfo;
    DynParamsSettings settings;
    std::vector<AlgorithmInfo> algorithms;
    wxChoice* algorithmChoice = nullptr;
    std::vector<DynParamRow> rows;

    wxDECLARE_EVENT_TABLE();
};
