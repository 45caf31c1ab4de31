/*
 * Builds the tab's panel with an empty vertical sizer; the three child panels are created on the
 * first call to any of the getters, each of which runs BuildPanels. The destructor empties the
 * series list and deletes the panels.
 */
#include "app/frame/mainpanel.h"

#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"

MainPanel::MainPanel(wxWindow* notebook, MainFrame* frame)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame(frame)
{
    sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
}

MainPanel::~MainPanel()
{
    // The series are cleared before the panels that show them are deleted.
    seriesList.Clear();
    delete panelMeasures;
    delete panelStatus;
    delete panelSeries;
}

PanelSeries* MainPanel::GetPanelSeries()
{
    BuildPanels();
    return panelSeries;
}

PanelMeasures* MainPanel::GetPanelMeasures()
{
    BuildPanels();
    return panelMeasures;
}

PanelStatus* MainPanel::GetPanelStatus()
{
    BuildPanels();
    return panelStatus;
}

void MainPanel::BuildPanels()
{
    // PanelSeries is created last, so its presence means that all three panels exist.
    if (HasPanels())
        return;
    panelMeasures = new PanelMeasures(this, frame);
    panelStatus = new PanelStatus(this);
    // The series panel is handed the measures and status panels, so both must be created before
    // it.
    panelSeries = new PanelSeries(this, frame, panelMeasures, panelStatus);
    // The heights are shared 4:2:4 among the series, status and measures panels.
    sizer->Add(panelSeries, 4, wxEXPAND | wxALL, 0);
    sizer->Add(panelStatus, 2, wxEXPAND | wxALL, 0);
    sizer->Add(panelMeasures, 4, wxEXPAND | wxALL, 0);
    Layout();
    // Rows are added only after layout, one for each series the tab already held before its panels
    // were built.
    panelSeries->AddRows(seriesList);
}
