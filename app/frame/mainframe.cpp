#include "app/frame/mainframe.h"

#include <algorithm>
#include <memory>

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dlgoptions.h"
#include "app/dialogs/question.h"
#include "app/dialogs/wxworkbookprompts.h"
#include "app/frame/contextmenupoint.h"
#include "app/frame/documentopener.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/outerplace.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "device/numbertext.h"
#include "documents/documentshape.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/libreofficeengine.h"
#include "resources/kalviticon.h"
#include "series/serieslist.h"

namespace
{

constexpr int NotebookId = 16;

// Under a window manager the toolkit shows a new frame for a moment at a client size of a pixel or
// so, before the window manager has given it its size. Laid out in that space, the notebook and
// the tab's panels would get negative sizes, which GTK reports on the terminal: the frame lays its
// contents out only in a client area of at least this many pixels each way.
constexpr int SmallestLaidOutSide = 50;

// "&" and the translated text, then the key text, which stays as written in every language.
wxString MenuLabel(const char* text, const char* keyText = "")
{
    wxString label = "&" + wxGetTranslation(text);
    if (*keyText)
        label << "\t" << keyText;
    return label;
}

// The name of a new or renamed tab, empty when the operator cancels; no longer than a text that
// Open reads, so that the tabs can always be saved.
wxString AskTabName(const wxString& proposed)
{
    wxTextEntryDialog dialog(nullptr, _("Enter tab name"), _("Tab name"), proposed,
                             wxTextEntryDialogStyle | wxCENTRE);
    dialog.SetMaxLength(LongestDocumentText);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

} // namespace

wxIMPLEMENT_CLASS(MainFrame, wxFrame);

MainFrame::MainFrame(std::unique_ptr<SpreadsheetEngine> engine)
    : wxFrame(nullptr, wxID_ANY, _("Kalvit"), wxDefaultPosition, wxSize(1100, 650),
              wxDEFAULT_FRAME_STYLE, "frame"),
      workbookPrompts(std::make_unique<WxWorkbookPrompts>(this)),
      excelReport(std::make_unique<ExcelReport>(
          *workbookPrompts, engine ? std::move(engine) : std::make_unique<LibreOfficeEngine>()))
{
    SetIcon(LoadKalvitIcon());
    sizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, NotebookId, wxDefaultPosition, wxDefaultSize, wxNB_NOPAGETHEME,
                              "notebook");
    CreateTab();
    sizer->Add(notebook, 1, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
    Centre(wxBOTH);
    Layout();
    menuBar = new wxMenuBar;
    CreateMenus();
    CreateAccelerators();
    // In the moment before the window manager sizes the frame, the menu bar would not fit either:
    // it joins hidden and shows with the frame.
    menuBar->Hide();
    work.SetWhenEnded([this] { CarryOutPendingEndLater(); });
    dialogs.SetWhenClosed([this] { CarryOutPendingEndLater(); });
}

MainFrame::~MainFrame()
{
    // The tab list is emptied first, so that no page change during the deletion names a tab.
    tabPanels.clear();
    MakeTabCurrent(-1);
    notebook->DeleteAllPages();
}

void MainFrame::CreateMenus()
{
    auto* file = new wxMenu;
    file->Append(MenuNew, MenuLabel("New", "Ctrl-Shift-N"));
    file->AppendSeparator();
    file->Append(MenuOpen, MenuLabel("Open", "Ctrl-O"));
    file->Append(MenuSave, MenuLabel("Save", "Ctrl-S"));
    file->AppendSeparator();
    file->Append(MenuRenameTab, MenuLabel("Rename tab"));
    file->Append(MenuSetDynParams, MenuLabel("Set dynamic params", "F6"));
    file->Append(MenuParameters, MenuLabel("Parameters", "Ctrl-P"));
    file->AppendSeparator();
    file->Append(MenuExit, MenuLabel("Exit", "Alt-F4"));

    auto* series = new wxMenu;
    series->Append(MenuNewSeries, MenuLabel("New series", "Ctrl-N"));
    series->Append(MenuRunSeries, MenuLabel("Run series", "F2"));
    series->AppendSeparator();
    series->Append(MenuEditSeries, MenuLabel("Edit series", "F4"));
    series->Append(MenuDeleteSeries, MenuLabel("Delete series", "Del"));
    series->Append(MenuDynParamsSeries, MenuLabel("Dynamic params series", "F5"));
    series->Append(MenuCalcBlock, MenuLabel("Calculation block"));
    series->Append(MenuRunCalcBlock, MenuLabel("Run calculation block"));
    series->Append(MenuDeleteCalcBlock, MenuLabel("Delete calculation block"));

    auto* help = new wxMenu;
    help->Append(MenuInfo, MenuLabel("Info", "F1"));
    help->Append(MenuReadMe, MenuLabel("ReadMe"));
    help->Append(MenuAbout, MenuLabel("About..."));

    menuBar->Append(file, MenuLabel("File"));
    menuBar->Append(series, MenuLabel("Series"));
    menuBar->Append(help, MenuLabel("Help"));
    SetMenuBar(menuBar);

    tabMenu.Append(MenuCreateTab, _("Create tab"));
    tabMenu.Append(MenuDeleteTab, _("Delete tab"));
    tabMenu.Append(MenuRenameTab, _("Rename tab"));
    tabMenu.Append(MenuOpen, _("Open"));
    tabMenu.Append(MenuSave, _("Save"));
}

void MainFrame::CreateAccelerators()
{
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'N', MenuNew},
        {wxACCEL_CTRL, 'O', MenuOpen},
        {wxACCEL_CTRL, 'S', MenuSave},
        {wxACCEL_CTRL, 'P', MenuParameters},
        {wxACCEL_CTRL, 'N', MenuNewSeries},
        {wxACCEL_NORMAL, WXK_F4, MenuEditSeries},
        {wxACCEL_NORMAL, WXK_F2, MenuRunSeries},
        {wxACCEL_NORMAL, WXK_F1, MenuInfo},
        {wxACCEL_NORMAL, WXK_F6, MenuSetDynParams},
        {wxACCEL_NORMAL, WXK_F5, MenuDynParamsSeries},
        {wxACCEL_CTRL, 'R', MenuCreateTab},
        {wxACCEL_CTRL, 'W', MenuDeleteTab},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

void MainFrame::CreateTab()
{
    const int pages = static_cast<int>(notebook->GetPageCount());
    wxString name = FormatNumber("%d", pages + 1);
    if (pages != 0)
        name = AskTabName(name);
    if (!name.empty())
        AddTab(pages, name);
}

void MainFrame::AddTab(int index, const wxString& name, bool select)
{
    auto* tab = new MainPanel(notebook, this);
    // The list and the notebook keep the same order, also for an index inside the notebook.
    index = std::max(0, std::min(index, GetTabCount()));
    tabPanels.insert(tabPanels.begin() + index, tab);
    notebook->InsertPage(index, tab, name, select);
    // The insertion takes "&" for a mnemonic and a tab character for the start of an
    // accelerator; the page text is the name as given, which the tabs document stores.
    notebook->SetPageText(index, name);
    MakeTabCurrent(notebook->GetSelection());
}

void MainFrame::DeleteTab(int index)
{
    if (index < 0 || index >= GetTabCount())
        return;
    tabPanels.erase(tabPanels.begin() + index);
    MakeTabCurrent(-1);
    notebook->DeletePage(index);
    MakeTabCurrent(notebook->GetSelection());
}

void MainFrame::MakeTabCurrent(int index)
{
    currentTab = index;
    MainPanel* tab = GetTab(index);
    currentPanelSeries = tab ? tab->GetPanelSeries() : nullptr;
    currentPanelMeasures = tab ? tab->GetPanelMeasures() : nullptr;
    currentPanelStatus = tab ? tab->GetPanelStatus() : nullptr;
    currentSeriesList = tab ? &tab->GetSeriesList() : nullptr;
}

MainPanel* MainFrame::GetTab(int index) const
{
    if (index < 0 || index >= GetTabCount())
        return nullptr;
    return tabPanels[index];
}

MainPanel* MainFrame::CurrentTabPanel() const
{
    return HasCurrentTab() ? GetTab(currentTab) : nullptr;
}

bool MainFrame::TryBefore(wxEvent& event)
{
    // Menus, keys, pop-up menus and buttons all arrive as these two; while the frame is busy
    // they are dropped here, before any handler sees them. Exit alone goes on: it ends the work.
    const wxEventType type = event.GetEventType();
    if (IsBusy() && (type == wxEVT_MENU || type == wxEVT_BUTTON) && event.GetId() != MenuExit)
        return true;
    return wxFrame::TryBefore(event);
}

void MainFrame::FinishWork()
{
    wxTheApp->Yield(true);
    FocusSeriesList();
}

void MainFrame::FocusSeriesList()
{
    // A disabled window loses the keyboard focus, and the toolkit gives it to no window when the
    // frame is enabled again: the keys of the accelerator table would reach nothing until a click.
    if (currentPanelSeries && IsShown() && IsEnabled())
        currentPanelSeries->GetList()->SetFocus();
}

bool MainFrame::Enable(bool enable)
{
    const bool changed = wxFrame::Enable(enable);
    // Work that disabled the frame gives the keyboard back once it is over.
    if (changed && enable && !IsBusy())
        FocusSeriesList();
    return changed;
}

void MainFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    const int selection = event.GetSelection();
    if (GetTab(selection))
        MakeTabCurrent(selection);
    else
        currentTab = selection;
}

void MainFrame::ShowSeriesMeasures(int position)
{
    if (HasCurrentTab())
        currentPanelSeries->ShowRowMeasures(position);
}

Series* MainFrame::GetSeries(int position)
{
    return HasCurrentTab() ? currentPanelSeries->GetRowSeries(position) : nullptr;
}

void MainFrame::StoreTabPointInfo(MainPanel& tab, const PointInfo& info)
{
    tab.SetPointInfo(info);
}

PointInfo MainFrame::GetTabPointInfo(const MainPanel& tab) const
{
    return tab.GetPointInfo();
}

bool MainFrame::IsModified(const wxString& kind) const
{
    if (kind == "archive" || kind == "scripts")
        return HasCurrentTab() && currentSeriesList->modified;
    if (kind == "tabs")
        return std::any_of(tabPanels.begin(), tabPanels.end(),
                           [](const MainPanel* tab) { return tab->GetSeriesList().modified; });
    return false;
}

void MainFrame::OnNewTab(wxCommandEvent&)
{
    CreateTab();
}

void MainFrame::OnDeleteTab(wxCommandEvent&)
{
    // A deleted tab cannot be had back: one with unsaved series goes only on Yes.
    if (HasCurrentTab() && currentSeriesList->modified &&
        !AnsweredYes(_("All not save data be lost. Continue?"), _("Information"), true, this))
        return;
    DeleteTab(currentTab);
}

void MainFrame::OnRenameTab(wxCommandEvent&)
{
    if (!HasCurrentTab())
        return;
    const wxString name = AskTabName(notebook->GetPageText(currentTab));
    if (!name.empty())
        notebook->SetPageText(currentTab, name);
    currentSeriesList->modified = true;
}

void MainFrame::OnContextMenu(wxContextMenuEvent& event)
{
    // Preparing the tab menu selects the tab under the pointer.
    if (IsBusy())
        return;
    ShowTabMenu(ContextMenuPoint(*this, event));
}

bool MainFrame::PrepareTabMenu(const wxPoint& point)
{
    long flags = 0;
    const int page = notebook->HitTest(point, &flags);
    const bool onTab = page != wxNOT_FOUND;
    if (onTab)
        notebook->SetSelection(page);
    else if (flags != wxBK_HITTEST_NOWHERE)
        return false;
    tabMenu.Enable(MenuCreateTab, true);
    for (int id : {MenuRenameTab, MenuDeleteTab, MenuOpen, MenuSave})
        tabMenu.Enable(id, onTab);
    return true;
}

void MainFrame::ShowTabMenu(const wxPoint& point)
{
    if (PrepareTabMenu(point))
        PopupMenuOver(*this, tabMenu, point);
}

void MainFrame::PopupMenuOver(wxWindow& window, wxMenu& menu, const wxPoint& point)
{
    ++openMenus;
    window.PopupMenu(&menu, point);
    --openMenus;
    CarryOutPendingEndLater();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && IsBusy())
    {
        // The work ends at its next step; the close comes back then, with its question.
        RequestEnd(PendingEnd::WithQuestions);
        event.Veto();
        return;
    }
    // A close that cannot be refused asks nothing: the answer could not keep the frame open.
    if (event.CanVeto() && IsModified("tabs") &&
        !AnsweredYes(_("All not save data be lost. Continue?"), _("Information"), true))
    {
        event.Veto();
        return;
    }
    // Cancel at Calc's own question keeps the program as No at this one does.
    if (event.CanVeto() && !QuitCalc())
    {
        event.Veto();
        return;
    }
    AppSettings.width = GetSize().GetWidth();
    AppSettings.height = GetSize().GetHeight();
    // The place of the frame around the window, as the start asks for it.
    const wxPoint place = OuterPlace(*this);
    AppSettings.x = place.x;
    AppSettings.y = place.y;
    Destroy();
}

void MainFrame::EndWithoutQuestions()
{
    RequestEnd(PendingEnd::WithoutQuestions);
}

void MainFrame::RequestEnd(PendingEnd end)
{
    // An end without questions outranks one with them.
    if (pendingEnd != PendingEnd::WithoutQuestions)
        pendingEnd = end;
    work.RequestStop();
    if (pendingEnd == PendingEnd::WithoutQuestions)
        dialogs.CancelAll();
    CarryOutPendingEndLater();
}

void MainFrame::CarryOutPendingEndLater()
{
    // Later, from the event loop: the end is asked for from inside the work or the dialog that it
    // waits for.
    if (pendingEnd != PendingEnd::Nothing)
        CallAfter(&MainFrame::CarryOutPendingEnd);
}

void MainFrame::CarryOutPendingEnd()
{
    if (pendingEnd == PendingEnd::Nothing || IsBusy() || dialogs.AnyOpen() || openMenus > 0)
        return;
    const bool force = pendingEnd == PendingEnd::WithoutQuestions;
    pendingEnd = PendingEnd::Nothing;
    Close(force);
}

void MainFrame::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    if (client.x >= SmallestLaidOutSide && client.y >= SmallestLaidOutSide)
        event.Skip();
}

void MainFrame::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown() && !menuBar->IsShown())
    {
        menuBar->Show();
        SendSizeEvent();
    }
}

void MainFrame::OnExit(wxCommandEvent&)
{
    Close(false);
}

void MainFrame::OnParameters(wxCommandEvent&)
{
    DlgOptions dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AppSettings.address = dialog.GetAddress();
    AppSettings.serialPort = dialog.GetSerialPort();
}

void MainFrame::RunShellCommand(const wxString& path)
{
    OpenDocument(path);
}

void MainFrame::OnInfo(wxCommandEvent&)
{
    RunShellCommand("help/index.htm");
}

void MainFrame::OnReadMe(wxCommandEvent&)
{
    RunShellCommand("ReadMe.txt");
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    std::unique_ptr<wxDialog> about(wxXmlResource::Get()->LoadDialog(this, "ID_ABOUT"));
    if (about)
        about->ShowModal();
}

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_BUTTON(XRCID("ID_BTN_PARAMS"), MainFrame::OnParameters)
    EVT_BUTTON(XRCID("ID_BTN_SAVE"), MainFrame::OnSave)
    EVT_BUTTON(XRCID("ID_BTN_LOAD"), MainFrame::OnOpen)
    EVT_BUTTON(XRCID("ID_BTN_CLEAR"), MainFrame::OnClear)
    EVT_BUTTON(XRCID("ID_BTN_HELP"), MainFrame::OnInfo)
    EVT_MENU(MenuNew, MainFrame::OnNewTab)
    EVT_MENU(MenuOpen, MainFrame::OnOpen)
    EVT_MENU(MenuSave, MainFrame::OnSave)
    EVT_MENU(MenuExit, MainFrame::OnExit)
    EVT_MENU(MenuNewSeries, MainFrame::OnNewSeries)
    EVT_MENU(MenuEditSeries, MainFrame::OnEditSeries)
    EVT_MENU(MenuRunSeries, MainFrame::OnRunSeries)
    EVT_MENU(MenuSetDynParams, MainFrame::OnSetDynParams)
    EVT_MENU(MenuDynParamsSeries, MainFrame::OnDynParamsSeries)
    EVT_MENU(MenuDeleteSeries, MainFrame::OnDeleteSeries)
    EVT_MENU(MenuParameters, MainFrame::OnParameters)
    EVT_MENU(MenuCalcBlock, MainFrame::OnCalcBlock)
    EVT_MENU(MenuRunCalcBlock, MainFrame::OnRunCalcBlock)
    EVT_MENU(MenuDeleteCalcBlock, MainFrame::OnDeleteCalcBlock)
    EVT_MENU(MenuInfo, MainFrame::OnInfo)
    EVT_MENU(MenuReadMe, MainFrame::OnReadMe)
    EVT_MENU(MenuAbout, MainFrame::OnAbout)
    EVT_MENU(MenuCreateTab, MainFrame::OnNewTab)
    EVT_MENU(MenuDeleteTab, MainFrame::OnDeleteTab)
    EVT_MENU(MenuRenameTab, MainFrame::OnRenameTab)
    EVT_NOTEBOOK_PAGE_CHANGED(NotebookId, MainFrame::OnPageChanged)
    EVT_CONTEXT_MENU(MainFrame::OnContextMenu)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_SIZE(MainFrame::OnSize)
    EVT_SHOW(MainFrame::OnShow)
wxEND_EVENT_TABLE()
