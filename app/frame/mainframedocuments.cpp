#include "app/frame/mainframe.h"

#include <chrono>
#include <optional>

#include <tinyxml.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "app/dialogs/dlgentercoefs.h"
#include "app/dialogs/question.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "documents/archivereader.h"
#include "documents/archivewriter.h"
#include "documents/documentload.h"
#include "documents/excelwriter.h"
#include "documents/readoutcome.h"
#include "documents/safefile.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"
#include "documents/taskfile.h"
#include "series/serieslist.h"

namespace
{

// The save dialog's filters, each through the translation lookup, in the order of the kinds.
wxString SaveFilter()
{
    const char* const parts[] = {"Tabs(*.xml)|*.txml",      "File with data(*.xml)|*.xml",
                                 "Script(*.xml)|*.sxml",    "For Excel(*.xml)|*.exml",
                                 "For Sorvik(*.tsk)|*.tsk", "All files(*.*)|*.*"};
    wxString filter;
    for (const char* part : parts)
    {
        if (!filter.empty())
            filter << "|";
        filter << wxGetTranslation(part);
    }
    return filter;
}

void ShowFileError(const wxString& format, const wxString& path)
{
    wxMessageBox(wxString::Format(format, path), _("Error"), wxOK | wxICON_ERROR);
}

void ShowSaveError(const wxString& path)
{
    ShowFileError(_("Cann't save file %s!"), path);
}

// True when a save may go on to write path: nothing stands there, or a file that the operator
// agreed to replace. Anything else is reported as a failed save.
bool MayWriteTo(const wxString& path, wxWindow* parent)
{
    switch (TargetOf(path))
    {
    case SaveTarget::NewFile:
        return true;
    case SaveTarget::ExistingFile:
        return AnsweredYes(wxString::Format(_("File %s exists. Replace it?"), path),
                           _("Information"), true, parent);
    case SaveTarget::Refused:
        break;
    }
    ShowSaveError(path);
    return false;
}

constexpr std::chrono::milliseconds YieldInterval(50);

// Everything before the path's last separator.
wxString FolderOf(const wxString& path)
{
    return path.BeforeLast(wxFILE_SEP_PATH);
}

} // namespace

void MainFrame::WriteArchiveXml(TiXmlDocument& document)
{
    if (HasCurrentTab())
        WriteArchiveDocument(document, *currentSeriesList);
}

void MainFrame::WriteScriptsXml(TiXmlDocument& document)
{
    if (HasCurrentTab())
        WriteScriptsDocument(document, *currentSeriesList);
}

void MainFrame::WriteTabsXml(TiXmlDocument& document)
{
    std::vector<TabToWrite> tabs;
    for (int page = 0; page < GetTabCount(); ++page)
        tabs.push_back({notebook->GetPageText(page), tabPanels[page]->GetSeriesList()});
    WriteTabsDocument(document, tabs);
}

void MainFrame::WriteExcelXml(TiXmlDocument& document)
{
    if (HasCurrentTab())
        WriteExcelDocument(document, *currentSeriesList,
                           [](const wxString& key) { return wxGetTranslation(key); });
}

void MainFrame::ClearSavedFlags(DocumentKind kind)
{
    if (kind == DocumentKind::Tabs)
        for (MainPanel* tab : tabPanels)
            tab->GetSeriesList().modified = false;
    else if ((kind == DocumentKind::Archive || kind == DocumentKind::Scripts) && HasCurrentTab())
        currentSeriesList->modified = false;
}

void MainFrame::FillTab(MainPanel& tab, std::vector<std::unique_ptr<Series>> series)
{
    SeriesList& list = tab.GetSeriesList();
    list.Clear();
    // A tab that was never shown takes the series alone: its rows are made when it is built.
    std::optional<PanelSeries::RowBatch> batch;
    if (tab.HasPanels())
    {
        tab.GetPanelSeries()->ClearList();
        tab.GetPanelMeasures()->Clear();
        batch.emplace(*tab.GetPanelSeries());
    }
    for (std::unique_ptr<Series>& read : series)
    {
        if (!YieldDuringRead())
            break;
        // The series and its row take the position that its number chooses, so that every row
        // shows the series at its own position whatever numbers the file holds. A tab never shown
        // has no rows yet, but as many positions as series.
        const Series& added = *read;
        const int position = list.PlaceByNumber(std::move(read));
        // The operator may have turned to the tab meanwhile, which built it.
        if (tab.HasPanels())
            tab.GetPanelSeries()->InsertRow(position, added);
    }
    if (tab.HasPanels())
        tab.GetPanelSeries()->SelectCurrent();
}

bool MainFrame::YieldDuringRead(bool now)
{
    // Pending events are handled every YieldInterval or so: often enough for the window to
    // follow the operator, rarely enough to cost the read nothing. The guard refuses every
    // command meanwhile, but the close box and Exit end the read here.
    if (now || std::chrono::steady_clock::now() - lastReadYield >= YieldInterval)
    {
        wxSafeYield(this, true);
        lastReadYield = std::chrono::steady_clock::now();
    }
    return !work.StopRequested();
}

void MainFrame::ReadArchiveXml(wxXmlNode* first)
{
    if (MainPanel* tab = CurrentTabPanel())
    {
        WorkGuard::Hold busy(work);
        FillTab(*tab, ReadArchiveSeries(first));
    }
}

void MainFrame::ReadScriptsXml(wxXmlNode* first)
{
    if (MainPanel* tab = CurrentTabPanel())
    {
        WorkGuard::Hold busy(work);
        FillTab(*tab, ReadScriptsSeries(first));
    }
}

void MainFrame::ReadTabsXml(wxXmlNode* first)
{
    WorkGuard::Hold busy(work);
    std::vector<LoadedTab> tabs = ReadTabs(first);
    // Until the first tab of the file is added there is no tab, and the frame holds none.
    tabPanels.clear();
    MakeTabCurrent(-1);
    notebook->DeleteAllPages();
    // The tabs are added unselected, so that only the first and the last are built (MainPanel).
    for (LoadedTab& loaded : tabs)
    {
        if (!YieldDuringRead())
            break;
        AddTab(GetTabCount(), loaded.name, false);
        FillTab(*tabPanels.back(), std::move(loaded.series));
    }
    if (GetTabCount() > 0)
        notebook->SetSelection(GetTabCount() - 1);
}

bool MainFrame::WriteTaskFile(const wxString& path)
{
    if (!HasCurrentTab())
        return true;
    const SeriesList& list = *currentSeriesList;
    if (list.series.empty())
    {
        wxMessageBox(_("There is no series released!"), _("Error"), wxOK | wxICON_ERROR);
        return true;
    }
    // A tab without series is told so before anything is asked, whether the file exists or not.
    if (!MayWriteTo(path, this))
        return false;
    DlgEnterCoefs dialog(this, list.series.front()->UnitText(0));
    if (dialog.ShowModal() != wxID_OK)
        return true;
    AppSettings.pathTSK = FolderOf(path);
    if (WriteFileWhole(path, TaskFileText(dialog.registrationEfficiency,
                                          dialog.recalculationCoefficient, list)))
        return true;
    ShowSaveError(path);
    return false;
}

void MainFrame::OnSave(wxCommandEvent&)
{
    const wxString proposed = wxDateTime::Now().Format(_("Report_%Y_%m_%d_%H_%M_%S"));
    const wxString path = wxFileSelector(_("Choice the file to save"), AppSettings.pathXML,
                                         proposed, "*.txml", SaveFilter(), wxFD_SAVE, this);
    if (path.empty())
        return;
    AppSettings.pathXML = FolderOf(path);
    const DocumentKind kind = KindOfPath(path);
    // Every kind but the tabs is a document of the current tab.
    if (kind != DocumentKind::Tabs && !HasCurrentTab())
    {
        wxMessageBox(_("Need select item"), _("Error"), wxOK | wxICON_ERROR);
        return;
    }
    const wxString title = _("Kalvit") + ": " + wxFileName(path).GetName();
    if (kind == DocumentKind::Task)
    {
        if (WriteTaskFile(path))
            SetTitle(title);
        return;
    }
    // Every XML kind is written under the extension ".xml", so the file replaced need not be the
    // one chosen: the dialog asks nothing, the question here names the file written.
    const wxString written = WrittenPath(path, kind);
    if (!MayWriteTo(written, this))
        return;

    TiXmlDocument document;
    switch (kind)
    {
    case DocumentKind::Tabs:
        WriteTabsXml(document);
        break;
    case DocumentKind::Scripts:
        WriteScriptsXml(document);
        break;
    case DocumentKind::Excel:
        WriteExcelXml(document);
        break;
    default:
        WriteArchiveXml(document);
        break;
    }
    if (!WriteDocumentFile(written, document))
    {
        ShowSaveError(written);
        return;
    }
    ClearSavedFlags(kind);
    SetTitle(title);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    const wxString path =
        wxFileSelector(_("Choice the file to load"), AppSettings.pathXML, wxString(), "*.xml",
                       "*.xml", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (path.empty())
        return;
    AppSettings.pathXML = FolderOf(path);
    // The whole read is work: the file's bytes and the streaming pass yield to the toolkit between
    // chunks, and what the operator does meanwhile is dropped at its end.
    WorkGuard::Hold busy(work);

    wxXmlDocument document;
    const ReadOutcome loaded =
        LoadXmlDocument(document, path, [this] { return YieldDuringRead(); });
    // A close asked for while the toolkit built its tree waits until now: it ends the read before
    // anything is asked or changed, and then asks its own question.
    if (!YieldDuringRead(true) || loaded == ReadOutcome::Stopped)
        return;
    if (loaded == ReadOutcome::Refused)
    {
        ShowFileError(_("Cann't load file %s!"), path);
        return;
    }
    wxXmlNode* root = document.GetRoot();
    if (!root->GetChildren())
    {
        wxMessageBox(_("The file includes none of series!"), _("Error"), wxOK | wxICON_INFORMATION);
        return;
    }
    if (!HasCurrentTab() || notebook->GetPageCount() == 0)
        CreateTab();

    wxBusyCursor wait;
    const wxString rootName = root->GetName();
    if (IsModified(rootName) &&
        !AnsweredYes(_("All not save data be lost. Continue?"), _("Information"), true, this))
        return;
    const std::optional<DocumentKind> kind = KindOfRoot(rootName);
    if (!kind)
    {
        wxMessageBox(_("Error parse xml file"), _("Error"), wxOK | wxICON_ERROR);
        return;
    }
    switch (*kind)
    {
    case DocumentKind::Tabs:
        ReadTabsXml(root->GetChildren());
        break;
    case DocumentKind::Scripts:
        ReadScriptsXml(root->GetChildren());
        break;
    default:
        ReadArchiveXml(root->GetChildren());
        break;
    }
    // The title names the file whose series the tabs show: none after a read that the close box
    // or Exit ended, which keeps what it read.
    SetTitle(work.StopRequested() ? _("Kalvit") : _("Kalvit") + ": " + wxFileName(path).GetName());
}
