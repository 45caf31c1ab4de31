#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "app/dialogs/opendialogs.h"
#include "app/frame/busyinputfilter.h"
#include "app/frame/workguard.h"
#include "device/algorithminfo.h"
#include "device/pointinfo.h"
#include "documents/documentkind.h"
#include "documents/workbook/spreadsheetengine.h"
#include "series/dynparamssettings.h"

namespace delvo_nexil
{
class SerialPortNexilProtocol;
}

class ExcelReport;
class TiXmlDocument;
class WxWorkbookPrompts;
class wxXmlNode;

class MainPanel;
class PanelMeasures;
class PanelSeries;
class PanelStatus;
class Series;
class SeriesList;

// The program's main window: a notebook of tabs (each a MainPanel) under the menu bar. Every
// command of the menus, the keys and both pop-up menus arrives here. Commands act on the current
// tab, whose panels and series list the frame keeps; while the notebook holds no tab these are
// null and the commands that need a tab do nothing.
class MainFrame : public wxFrame
{
public:
    // The calculation block's spreadsheet engine: the office's unless one is given.
    explicit MainFrame(std::unique_ptr<SpreadsheetEngine> engine = nullptr);
    ~MainFrame() override;

    // Tabs and the current tab.
    void CreateTab();
    // A tab added unselected is not built until it becomes current (MainPanel).
    void AddTab(int index, const wxString& name, bool select = true);
    void DeleteTab(int index);
    // The current measures panel shows the series of the current tab's row at position; a
    // negative position empties it.
    void ShowSeriesMeasures(int position);
    // The series of the current tab's row at position; null for no such row, or no tab.
    Series* GetSeries(int position);
    // The cached point description of a tab. Work that yields names the tab it started on, which
    // need not be the current one when it ends.
    void StoreTabPointInfo(MainPanel& tab, const PointInfo& info);
    PointInfo GetTabPointInfo(const MainPanel& tab) const;
    // Kinds "archive" and "scripts": the current tab; "tabs": any tab; anything else: false.
    bool IsModified(const wxString& kind) const;

    // The end of the program as after a signal: the work under way stops at its next step, the
    // open dialogs are answered as Cancel, then the frame closes without a question.
    void EndWithoutQuestions();
    // Pops menu up over window at point; the frame does not end while it is open.
    void PopupMenuOver(wxWindow& window, wxMenu& menu, const wxPoint& point);

    bool HasCurrentTab() const { return currentSeriesList != nullptr; }
    // True while a run, a point exchange or a document read is under way: every command is
    // refused meanwhile.
    bool IsBusy() const { return work.IsBusy(); }
    WorkGuard& GetWorkGuard() { return work; }
    int GetCurrentTab() const { return currentTab; }
    MainPanel* GetTab(int index) const;
    int GetTabCount() const { return static_cast<int>(tabPanels.size()); }
    wxNotebook* GetNotebook() const { return notebook; }
    PanelSeries* GetCurrentPanelSeries() const { return currentPanelSeries; }
    PanelMeasures* GetCurrentPanelMeasures() const { return currentPanelMeasures; }
    PanelStatus* GetCurrentPanelStatus() const { return currentPanelStatus; }
    SeriesList* GetCurrentSeriesList() const { return currentSeriesList; }

    // The tab pop-up menu as it was last prepared.
    const wxMenu& GetTabMenu() const { return tabMenu; }
    // Hit-tests a point of the notebook and enables the tab menu's items for it; false where no
    // tab menu is shown (over a tab's page).
    bool PrepareTabMenu(const wxPoint& point);

    // Series commands.
    void OnNewSeries(wxCommandEvent& event);
    void OnEditSeries(wxCommandEvent& event);
    void OnRunSeries(wxCommandEvent& event);
    void OnDeleteSeries(wxCommandEvent& event);
    void OnDeleteCalcBlock(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void EraseSeries(int position);
    // A run and the calculation block after it keep to the tab and the series they started on,
    // whatever the operator selects meanwhile.
    void RunSeriesAndCalcBlock(MainPanel& tab, Series& series);

    // The calculation block: a series' workbook filled with the tab's series up to it, and its
    // evaluated values written to the point.
    void OnCalcBlock(wxCommandEvent& event);
    void OnRunCalcBlock(wxCommandEvent& event);
    void RunCalcBlockForSeries(MainPanel& tab, const Series& series);
    // The tab's series up to and including the one at lastIndex go into the workbook at path.
    void RunCalcBlock(MainPanel& tab, int lastIndex, const wxString& path);
    // Sets pointReached before anything is written to the point.
    void ApplyCalcBlockResult(MainPanel& tab, PointInfo& info, bool& pointReached);
    // Ends Calc at the program's end, unless the operator keeps it at its question about his own
    // unsaved documents: false then. Meanwhile the frame paints and a notice names the question.
    bool QuitCalc();

    // Dynamic parameters of a series and of the point.
    void OnDynParamsSeries(wxCommandEvent& event);
    void OnSetDynParams(wxCommandEvent& event);
    void ReadDeviceDynParams(delvo_nexil::SerialPortNexilProtocol& link, PointInfo& info,
                             std::vector<AlgorithmInfo>& algorithms);
    PointInfo ReadPointInfo(delvo_nexil::SerialPortNexilProtocol& link);
    // The description for a calculation block: the tab's cache when it holds parameters, else
    // read from the point; false after a device error was shown.
    bool GetPointInfo(const MainPanel& tab, PointInfo& info);
    // Writes the settings' values and algorithm to the point and caches the description written
    // as the tab's, when there is one.
    void WriteDynParams(MainPanel* tab, delvo_nexil::SerialPortNexilProtocol& link,
                        const DynParamsSettings& settings, PointInfo& info);
    void WriteDynParamsOpen(MainPanel& tab, const DynParamsSettings& settings, PointInfo& info);

    // Documents. The writers fill an empty document and leave the modified flags to Save, which
    // clears them once the file is written. The readers take the first child of the root.
    void WriteArchiveXml(TiXmlDocument& document);
    void WriteScriptsXml(TiXmlDocument& document);
    void WriteTabsXml(TiXmlDocument& document);
    void WriteExcelXml(TiXmlDocument& document);
    void ReadArchiveXml(wxXmlNode* first);
    void ReadScriptsXml(wxXmlNode* first);
    void ReadTabsXml(wxXmlNode* first);
    // Writes the task file of the current tab after the coefficients dialog; false only when
    // the operator kept an existing file or the file could not be written, which has been
    // reported.
    bool WriteTaskFile(const wxString& path);

    // Tab commands, closing and the other commands.
    void OnNewTab(wxCommandEvent& event);
    void OnDeleteTab(wxCommandEvent& event);
    void OnRenameTab(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnShow(wxShowEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnParameters(wxCommandEvent& event);
    void OnInfo(wxCommandEvent& event);
    void OnReadMe(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    // A frame enabled again (a dialog closed, work that disabled it ended) gives the keyboard
    // back to the current tab's series list.
    bool Enable(bool enable = true) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    struct SelectedSeries
    {
        Series* series = nullptr;
        int row = -1;
    };
    // The series of the current tab's first selected row, which the series list remembers (-1
    // when none is selected); no series without a tab, or after "Need select item" was shown.
    SelectedSeries TakeSelectedSeries();

    // The end of the outermost work: input that waits from its time is handled, and dropped,
    // while the guard still holds; then the series list of the current tab, the work's own since
    // the operator could not turn to another, takes the keyboard.
    void FinishWork();
    void FocusSeriesList();
    void CreateMenus();
    void CreateAccelerators();
    void ShowTabMenu(const wxPoint& point);
    // Hands a document to the desktop's opener and returns at once.
    void RunShellCommand(const wxString& path);
    // Makes the tab at index current, or none when index names no tab.
    void MakeTabCurrent(int index);
    // Replaces the series of a tab by those read, row by row, yielding to the toolkit now and
    // then as a document read does; the measures of the row selected last show once, at the end.
    void FillTab(MainPanel& tab, std::vector<std::unique_ptr<Series>> series);
    // Lets the toolkit handle pending events now and then during a document read, or now; false
    // once the read is to end.
    bool YieldDuringRead(bool now = false);
    // A close that has to wait for the work under way, the open dialogs and menus to end first.
    enum class PendingEnd
    {
        Nothing,
        WithQuestions,
        WithoutQuestions,
    };
    void RequestEnd(PendingEnd end);
    // Closes the frame as the pending end asks, once nothing is open or under way; called again
    // whenever work, a dialog or a menu ends.
    void CarryOutPendingEnd();
    void CarryOutPendingEndLater();

    // The flags that a written document of kind stands for.
    void ClearSavedFlags(DocumentKind kind);
    MainPanel* CurrentTabPanel() const;

    wxBoxSizer* sizer = nullptr;
    PanelSeries* currentPanelSeries = nullptr;
    PanelMeasures* currentPanelMeasures = nullptr;
    PanelStatus* currentPanelStatus = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxNotebook* notebook = nullptr;
    SeriesList* currentSeriesList = nullptr;
    std::vector<MainPanel*> tabPanels;
    int currentTab = 0;
    wxMenu tabMenu;
    WorkGuard work{[this] { FinishWork(); }};
    BusyInputFilter busyInput{*this, work};
    OpenDialogs dialogs;
    int openMenus = 0;
    PendingEnd pendingEnd = PendingEnd::Nothing;
    std::chrono::steady_clock::time_point lastReadYield;
    // The report's windows; they outlive it.
    std::unique_ptr<WxWorkbookPrompts> workbookPrompts;
    std::unique_ptr<ExcelReport> excelReport;

    wxDECLARE_CLASS(MainFrame);
    wxDECLARE_EVENT_TABLE();
};
