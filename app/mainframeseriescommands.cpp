#include "app/mainframe.h"

void MainFrame::OnNewSeries(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::OnEditSeries(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::OnRunSeries(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::OnDeleteSeries(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::OnDeleteCalcBlock(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::OnClear(wxCommandEvent&)
{
    // filled by the series commands
}

void MainFrame::EraseSeries(int)
{
    // filled by the series commands
}

void MainFrame::RunSeriesAndCalcBlock(Series*, int)
{
    // filled by the series commands
}
