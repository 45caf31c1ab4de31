#pragma once

#include <wx/panel.h>
#include <wx/sizer.h>

#include "device/pointinfo.h"
#include "series/serieslist.h"

class MainFrame;
class PanelMeasures;
class PanelSeries;
class PanelStatus;

// One tab of the main frame: the series list, status and measures panels stacked, and the tab's
// data: its series with the unsaved-changes mark, the point as last read or written for it and
// the position of its last new series.
class MainPanel : public wxPanel
{
public:
    MainPanel(wxWindow* notebook, MainFrame* frame);
    ~MainPanel() override;

    PanelSeries* GetPanelSeries() const { return panelSeries; }
    PanelMeasures* GetPanelMeasures() const { return panelMeasures; }
    PanelStatus* GetPanelStatus() const { return panelStatus; }
    SeriesList& GetSeriesList() { return seriesList; }
    const SeriesList& GetSeriesList() const { return seriesList; }
    PointInfo GetPointInfo() const { return pointInfo; }
    void SetPointInfo(const PointInfo& info) { pointInfo = info; }
    int GetLastSeries() const { return lastSeries; }
    void SetLastSeries(int position) { lastSeries = position; }

private:
    MainFrame* frame;
    wxBoxSizer* sizer = nullptr;
    PanelSeries* panelSeries = nullptr;
    PanelMeasures* panelMeasures = nullptr;
    PanelStatus* panelStatus = nullptr;
    PointInfo pointInfo;
    SeriesList seriesList;
    int lastSeries = 0;
};
