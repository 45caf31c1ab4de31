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
// the position of its last new series. The panels are built when they are first asked for (the
// tab becoming current asks), so that a tab that is never shown costs only its data: a document
// of a thousand tabs opens in a moment.
class MainPanel : public wxPanel
{
public:
    MainPanel(wxWindow* notebook, MainFrame* frame);
    ~MainPanel() override;

    PanelSeries* GetPanelSeries();
    PanelMeasures* GetPanelMeasures();
    PanelStatus* GetPanelStatus();
    bool HasPanels() const { return panelSeries != nullptr; }
    SeriesList& GetSeriesList() { return seriesList; }
    const SeriesList& GetSeriesList() const { return seriesList; }
    PointInfo GetPointInfo() const { return pointInfo; }
    void SetPointInfo(const PointInfo& info) { pointInfo = info; }
    int GetLastSeries() const { return lastSeries; }
    void SetLastSeries(int position) { lastSeries = position; }

private:
    // Builds the panels once, with a row for every series the tab already holds.
    void BuildPanels();

    MainFrame* frame;
    wxBoxSizer* sizer = nullptr;
    PanelSeries* panelSeries = nullptr;
    PanelMeasures* panelMeasures = nullptr;
    PanelStatus* panelStatus = nullptr;
    PointInfo pointInfo;
    SeriesList seriesList;
    int lastSeries = 0;
};
