#include "app/frame/mainframe.h"

#include <optional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/dialogs/displaylinesbox.h"
#include "app/frame/busynotice.h"
#include "app/frame/dataexchangeerror.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "device/exception.h"
#include "documents/workbook/engineretry.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookfailure.h"
#include "documents/workbook/workbookkind.h"
#include "series/series.h"
#include "series/serieslist.h"

bool MainFrame::QuitCalc()
{
    std::optional<BusyNotice> notice;
    return excelReport->QuitExcel(
        [&]
        {
            // Over this frame, off the middle of the screen, where Calc's question stands.
            if (!notice)
                notice.emplace(_("Calc asks whether to save your documents before it closes: "
                                 "answer it in Calc's window."),
                               this, nullptr, NoticePlace::AtTop);
            else if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_UI);
            // A signal that came meanwhile ends the program: no one can keep Calc any more.
            wxTheApp->CheckSignal();
            return pendingEnd != PendingEnd::WithoutQuestions;
        });
}

void MainFrame::OnCalcBlock(wxCommandEvent&)
{
    const auto [series, row] = TakeSelectedSeries();
    if (!series)
        return;
    // A new name gives a new workbook: the chooser takes names of files that do not exist yet,
    // without asking about those that do.
    const wxString chosen = wxFileSelector(_("Choice the file to load"), AppSettings.pathXML,
                                           wxString(), "xls", "*.xls", wxFD_SAVE, this);
    if (chosen.empty())
        return;
    const wxString path = WithWorkbookExtension(chosen);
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
        // An office that crashed before any value reached the point costs the operator nothing
        // but the time of a fresh one.
        RunAgainAfterEngineEnd(
            [&](bool& pointReached)
            {
                bool exported = false;
                {
                    const wxBusyCursor wait;
                    exported = excelReport->Export(tab.GetSeriesList(), info,
                                                   static_cast<std::uint32_t>(lastIndex));
                }
                // A program that ends meanwhile writes nothing more to the point.
                if (exported && !excelReport->IsCreatedNew() && !work.StopRequested())
                    ApplyCalcBlockResult(tab, info, pointReached);
            });
    }
    catch (const delvo_nexil::Exception& error)
    {
        ShowDataExchangeError(error);
    }
    catch (const EngineEnded&)
    {
        wxMessageBox(_("Calc ended unexpectedly, so the calculation block could not be finished."),
                     _("Error"), wxOK | wxICON_ERROR);
    }
    catch (const WorkbookFailure&)
    {
        // The engine died or hung on the way; the next block starts a fresh one.
        wxMessageBox(_("Error open or create file"), _("Error"), wxOK | wxICON_ERROR);
    }
    // A new workbook, or one that a failure left open, is the operator's from here on.
    const wxBusyCursor wait;
    excelReport->ShowExcel();
}

void MainFrame::ApplyCalcBlockResult(MainPanel& tab, PointInfo& info, bool& pointReached)
{
    // Every value is read back before any reaches the point: an engine that fails while they are
    // read leaves the point untouched. The office's calls show the wait cursor; the write to the
    // point shows its own notice.
    DynParamsSettings settings;
    {
        const wxBusyCursor wait;
        settings = excelReport->ReadEvaluatedParams(info);
    }
    pointReached = true;
    WriteDynParamsOpen(tab, settings, info);
    wxString lines;
    {
        const wxBusyCursor wait;
        lines = excelReport->ReadDisplayLines();
        excelReport->CloseExcel();
    }
    if (!lines.empty())
        ShowDisplayLines(lines, this);
}
