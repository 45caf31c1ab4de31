#include "app/frame/mainframe.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/frame/dataexchangeerror.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "device/exception.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookfailure.h"
#include "series/series.h"
#include "series/serieslist.h"

void MainFrame::OnCalcBlock(wxCommandEvent&)
{
    const auto [series, row] = TakeSelectedSeries();
    if (!series)
        return;
    // A new name gives a new workbook: the chooser takes names of files that do not exist yet,
    // without asking about those that do.
    const wxString path = wxFileSelector(_("Choice the file to load"), AppSettings.pathXML,
                                         wxString(), "*.xls", "*.xls", wxFD_SAVE, this);
    if (path.empty())
        return;
    MainPanel& tab = *CurrentTabPanel();
    tab.GetSeriesList().modified = true;
    series->SetCalcBlock(path);
    RunCalcBlock(tab, row, path);
    tab.GetPanelSeries()->UpdateRow(*series);
}

void MainFrame::OnRunCalcBlock(wxCommandEvent&)
{
    if (const Series* series = TakeSelectedSeries().series)
        RunCalcBlockForSeries(*CurrentTabPanel(), *series);
}

void MainFrame::RunCalcBlockForSeries(MainPanel& tab, const Series& series)
{
    const wxString path = series.GetCalcBlock();
    if (path.empty())
    {
        wxMessageBox(_("Series not have calculation block"), _("Error"), wxOK | wxICON_ERROR);
        return;
    }
    RunCalcBlock(tab, tab.GetPanelSeries()->RowOf(series), path);
}

void MainFrame::RunCalcBlock(MainPanel& tab, int lastIndex, const wxString& path)
{
    if (lastIndex < 0)
        return;
    WorkGuard::Hold busy(work);
    PointInfo info;
    if (!GetPointInfo(tab, info))
        return;
    // What was written before a failure stays written: cells, and parameters on the point.
    try
    {
        excelReport->SetFileName(path);
        // A program that ends meanwhile writes nothing more to the point.
        if (excelReport->Export(tab.GetSeriesList(), info, static_cast<std::uint32_t>(lastIndex)) &&
            !excelReport->IsCreatedNew() && !work.StopRequested())
            ApplyCalcBlockResult(tab, info);
    }
    catch (const delvo_nexil::Exception& error)
    {
        ShowDataExchangeError(error);
    }
    catch (const WorkbookFailure&)
    {
        // The engine died or hung on the way; the next block starts a fresh one.
        wxMessageBox(_("Error open or create file"), _("Error"), wxOK | wxICON_ERROR);
    }
}

void MainFrame::ApplyCalcBlockResult(MainPanel& tab, PointInfo& info)
{
    // Every value is read back before any reaches the point: an engine that fails while they are
    // read leaves the point untouched.
    const DynParamsSettings settings = excelReport->ReadEvaluatedParams(info);
    WriteDynParamsOpen(tab, settings, info);
    const wxString lines = excelReport->ReadDisplayLines();
    excelReport->CloseExcel();
    if (!lines.empty())
        wxMessageBox(lines, _("Information"), wxOK | wxICON_INFORMATION);
}
