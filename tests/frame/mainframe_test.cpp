/*
 * Checks the main frame through its menu commands, accelerator table, notebook and dialogs, each
 * test starting from FrameTest's shown frame with one tab. Modal questions are answered through
 * wxTEST_DIALOG with expectation classes that also record what the dialog showed, so captions,
 * proposed texts and styles can be compared. CloseTest runs one body over four cases of modified
 * state and answer, checking both the close question and the geometry written into AppSettings.
 * DocumentTest puts a shell script named xdg-open first on PATH, so the Info and ReadMe commands
 * leave their arguments in a file that the test then reads back.
 */
#include "tests/frame/frametestsupport.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dlgoptions.h"
#include "app/frame/contextmenupoint.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/outerplace.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"
#include "app/settings/appsettings.h"
#include "series/series.h"
#include "series/serieslist.h"

namespace
{

using Items = std::vector<std::pair<int, wxString>>;

// Flattens a menu into id and label pairs. Separators get wxID_SEPARATOR and an empty label
// whatever id they carry, so the expected lists can write them as {wxID_SEPARATOR, ""}.
Items MenuItems(const wxMenu& menu)
{
    Items items;
    for (const wxMenuItem* item : menu.GetMenuItems())
        items.emplace_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId(),
                           item->IsSeparator() ? wxString() : item->GetItemLabel());
    return items;
}

TEST_F(FrameTest, StartsWithOneCurrentTabNamedOne)
{
    ASSERT_EQ(1, frame->GetTabCount());
    EXPECT_EQ("1", frame->GetNotebook()->GetPageText(0));
    EXPECT_EQ(0, frame->GetCurrentTab());
    MainPanel* tab = frame->GetTab(0);
    EXPECT_EQ(&tab->GetSeriesList(), frame->GetCurrentSeriesList());
    EXPECT_EQ(tab->GetPanelSeries(), frame->GetCurrentPanelSeries());
    EXPECT_EQ(tab->GetPanelMeasures(), frame->GetCurrentPanelMeasures());
    EXPECT_EQ(tab->GetPanelStatus(), frame->GetCurrentPanelStatus());
    EXPECT_TRUE(tab->GetSeriesList().series.empty());
    EXPECT_FALSE(tab->GetSeriesList().modified);
    EXPECT_TRUE(tab->GetPointInfo().params.empty());
    EXPECT_EQ(0, tab->GetLastSeries());
    EXPECT_EQ("Kalvit", frame->GetTitle());
}

TEST_F(FrameTest, MenusHoldTheirLabelsWithKeyTexts)
{
    wxMenuBar* bar = frame->GetMenuBar();
    // Checks that exactly three menus exist, so a menu added or dropped fails here rather than in
    // the item comparisons.
    ASSERT_EQ(3u, bar->GetMenuCount());
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&Series", bar->GetMenuLabel(1));
    EXPECT_EQ("&Help", bar->GetMenuLabel(2));

    // Labels hold the key text after a tab character, so each comparison covers both the visible
    // label and the shortcut wx derives from it.
    const Items file = {{MenuNew, "&New\tCtrl-Shift-N"},
                        {wxID_SEPARATOR, ""},
                        {MenuOpen, "&Open\tCtrl-O"},
                        {MenuSave, "&Save\tCtrl-S"},
                        {wxID_SEPARATOR, ""},
                        {MenuRenameTab, "&Rename tab"},
                        {MenuSetDynParams, "&Set dynamic params\tF6"},
                        {MenuParameters, "&Parameters\tCtrl-P"},
                        {wxID_SEPARATOR, ""},
                        {MenuExit, "&Exit\tAlt-F4"}};
    const Items series = {{MenuNewSeries, "&New series\tCtrl-N"},
                          {MenuRunSeries, "&Run series\tF2"},
                          {wxID_SEPARATOR, ""},
                          {MenuEditSeries, "&Edit series\tF4"},
                          {MenuDeleteSeries, "&Delete series\tDel"},
                          {MenuDynParamsSeries, "&Dynamic params series\tF5"},
                          {MenuCalcBlock, "&Calculation block"},
                          {MenuRunCalcBlock, "&Run calculation block"},
                          {MenuDeleteCalcBlock, "&Delete calculation block"}};
    const Items help = {{MenuInfo, "&Info\tF1"}, {MenuReadMe, "&ReadMe"}, {MenuAbout, "&About..."}};
    EXPECT_EQ(file, MenuItems(*bar->GetMenu(0)));
    EXPECT_EQ(series, MenuItems(*bar->GetMenu(1)));
    EXPECT_EQ(help, MenuItems(*bar->GetMenu(2)));

    // The tab popup uses plain labels with no key texts, and it reuses the File menu's ids for
    // Rename tab, Open and Save, so an entry there sends the same command id as the File menu.
    const Items tabMenu = {{MenuCreateTab, "Create tab"},
                           {MenuDeleteTab, "Delete tab"},
                           {MenuRenameTab, "Rename tab"},
                           {MenuOpen, "Open"},
                           {MenuSave, "Save"}};
    EXPECT_EQ(tabMenu, MenuItems(frame->GetTabMenu()));
}

TEST_F(FrameTest, KeysReachTheirCommands)
{
    struct Key
    {
        int flags;
        int code;
        int command;
    };
    // Ctrl+N and Ctrl+Shift+N map to different commands, so the lookup must respect the Shift
    // flag. Rows with wxNOT_FOUND prove that the key is absent from the frame's own table.
    const Key frameKeys[] = {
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
        // These two come from the menu labels, not from the frame's table.
        {wxACCEL_NORMAL, WXK_DELETE, wxNOT_FOUND},
        {wxACCEL_ALT, WXK_F4, wxNOT_FOUND},
    };
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    for (const Key& key : frameKeys)
    {
        // Each row becomes a key-down event carrying only the listed modifiers, and the table is
        // asked which command that event maps to.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key.code;
        event.SetControlDown(key.flags & wxACCEL_CTRL);
        event.SetShiftDown(key.flags & wxACCEL_SHIFT);
        event.SetAltDown(key.flags & wxACCEL_ALT);
        EXPECT_EQ(key.command, table->GetCommand(event)) << "key " << key.code;
    }

    struct MenuKey
    {
        int command;
        int flags;
        int code;
    };
    const MenuKey menuKeys[] = {{MenuDeleteSeries, wxACCEL_NORMAL, WXK_DELETE},
                                {MenuExit, wxACCEL_ALT, WXK_F4},
                                {MenuNew, wxACCEL_CTRL | wxACCEL_SHIFT, 'N'}};
    for (const MenuKey& key : menuKeys)
    {
        // GetAccel hands back a newly allocated entry that the caller owns, hence the unique_ptr,
        // and it is null when the label has no key text.
        std::unique_ptr<wxAcceleratorEntry> accel(
            frame->GetMenuBar()->FindItem(key.command)->GetAccel());
        ASSERT_TRUE(accel) << key.command;
        EXPECT_EQ(key.code, accel->GetKeyCode()) << key.command;
        EXPECT_EQ(key.flags, accel->GetFlags()) << key.command;
    }
}

TEST_F(FrameTest, NewTabProposesTheNextNumberAndAddsOnlyANamedTab)
{
    // AddTabsUpTo leaves the last added tab current, so the third tab is current from here on.
    AddTabsUpTo(3);
    MainPanel* third = frame->GetTab(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(2, frame->GetCurrentTab());

    TextEntryAnswer::Seen seen;
    // With tabs present, MenuNew asks for a name proposing the count plus one. With three tabs the
    // proposal is "4", and Cancel adds nothing.
    wxTEST_DIALOG(Command(MenuNew), TextEntryAnswer("ignored", wxID_CANCEL, &seen));
    EXPECT_EQ("4", seen.proposed);
    EXPECT_EQ("Tab name", seen.caption);
    EXPECT_EQ(3, frame->GetTabCount());
    // An empty name is treated like Cancel: no tab is added and the current tab stays the third.
    wxTEST_DIALOG(Command(MenuCreateTab), TextEntryAnswer("", wxID_OK));
    EXPECT_EQ(3, frame->GetTabCount());
    EXPECT_EQ(&third->GetSeriesList(), frame->GetCurrentSeriesList());

    // The name is kept as typed, surrounding spaces included, even though it repeats the first
    // tab's number. The new tab becomes current.
    wxTEST_DIALOG(Command(MenuNew), TextEntryAnswer(" 1 ", wxID_OK));
    ASSERT_EQ(4, frame->GetTabCount());
    EXPECT_EQ(" 1 ", frame->GetNotebook()->GetPageText(3));
    EXPECT_EQ(3, frame->GetCurrentTab());
    EXPECT_EQ(&frame->GetTab(3)->GetSeriesList(), frame->GetCurrentSeriesList());
    EXPECT_EQ(frame->GetTab(3)->GetPanelSeries(), frame->GetCurrentPanelSeries());
}

TEST_F(FrameTest, SelectingAPageSwitchesTheCurrentTab)
{
    AddTabsUpTo(2);
    Series shown("S", 1.0, 1, 1, 1, "");
    shown.SetMeasures({Measure(1.0f, "V", 1.0f, 1.0f)});
    // This fills the second tab's measures list before the switch, so the item count afterwards
    // shows that changing pages leaves the former tab's panel as it was.
    frame->GetCurrentPanelMeasures()->ShowSeries(shown);
    PanelMeasures* former = frame->GetCurrentPanelMeasures();

    frame->GetNotebook()->SetSelection(0);
    EXPECT_EQ(0, frame->GetCurrentTab());
    EXPECT_EQ(&frame->GetTab(0)->GetSeriesList(), frame->GetCurrentSeriesList());
    EXPECT_EQ(frame->GetTab(0)->GetPanelMeasures(), frame->GetCurrentPanelMeasures());
    EXPECT_EQ(1, former->GetList()->GetItemCount());
}

TEST_F(FrameTest, ATabStacksItsPanelsAtFullWidthSharingTheHeightFourTwoFour)
{
    // High enough that every panel gets more than its minimum height.
    frame->SetSize(1100, 1000);
    MainPanel* tab = frame->GetTab(0);
    wxWindow* panels[] = {tab->GetPanelSeries(), tab->GetPanelStatus(), tab->GetPanelMeasures()};
    const auto height = [&](int k) { return panels[k]->GetSize().GetHeight(); };
    // The new size only reaches the panels after events are processed, so the test waits until the
    // first panel is taller than 300 px before measuring.
    ASSERT_TRUE(YieldUntil([&] { return height(0) > 300; }));
    for (wxWindow* panel : panels)
        EXPECT_EQ(tab->GetClientSize().GetWidth(), panel->GetSize().GetWidth());
    EXPECT_LT(panels[0]->GetPosition().y, panels[1]->GetPosition().y);
    EXPECT_LT(panels[1]->GetPosition().y, panels[2]->GetPosition().y);
    // A 4:2:4 split means the outer panels are each twice the middle one. The 2 px tolerance
    // absorbs the rounding of the shared height.
    EXPECT_NEAR(height(0), 2 * height(1), 2);
    EXPECT_NEAR(height(2), 2 * height(1), 2);
}

TEST_F(FrameTest, RenameTabKeepsTheNameOnCancelAndMarksTheTabModified)
{
    TextEntryAnswer::Seen seen;
    // The proposal is the current page text. The series list is marked modified even though this
    // rename is cancelled.
    wxTEST_DIALOG(Command(MenuRenameTab), TextEntryAnswer("other", wxID_CANCEL, &seen));
    EXPECT_EQ("1", seen.proposed);
    EXPECT_EQ("1", frame->GetNotebook()->GetPageText(0));
    EXPECT_TRUE(frame->GetCurrentSeriesList()->modified);

    wxTEST_DIALOG(Command(MenuRenameTab), TextEntryAnswer("Calibration", wxID_OK));
    EXPECT_EQ("Calibration", frame->GetNotebook()->GetPageText(0));
}

TEST_F(FrameTest, DeleteTabOnTheSecondOfThreeMakesTheFormerThirdCurrent)
{
    AddTabsUpTo(3);
    MainPanel* first = frame->GetTab(0);
    MainPanel* third = frame->GetTab(2);
    // Series are added while the modified flag stays false, which is why the deletion below asks
    // no question.
    first->GetSeriesList().Add(std::make_unique<Series>("Kept", 1.0, 1, 1, 1, ""));
    frame->GetNotebook()->SetSelection(1);
    frame->GetCurrentSeriesList()->Add(std::make_unique<Series>("Gone", 1.0, 1, 1, 1, ""));
    // Weak references become null once the deleted tab's panels are destroyed, which the checks
    // after the deletion rely on.
    const wxWeakRef<PanelSeries> deletedPanel = frame->GetCurrentPanelSeries();
    const wxWeakRef<PanelMeasures> deletedMeasures = frame->GetCurrentPanelMeasures();
    Command(MenuDeleteTab); // no question: the tab holds nothing unsaved
    EXPECT_FALSE(deletedPanel);
    EXPECT_FALSE(deletedMeasures);
    ASSERT_EQ(1u, first->GetSeriesList().series.size());
    EXPECT_EQ("Kept", first->GetSeriesList().series[0]->GetName());
    // After deleting index 1, the former third tab moves to index 1 and becomes current. Its page
    // text stays "3", so pages are not renumbered.
    ASSERT_EQ(2, frame->GetTabCount());
    EXPECT_EQ(2u, frame->GetNotebook()->GetPageCount());
    EXPECT_EQ(first, frame->GetTab(0));
    EXPECT_EQ(third, frame->GetTab(1));
    EXPECT_EQ(1, frame->GetCurrentTab());
    EXPECT_EQ(1, frame->GetNotebook()->GetSelection());
    EXPECT_EQ(&third->GetSeriesList(), frame->GetCurrentSeriesList());
    EXPECT_EQ(third->GetPanelSeries(), frame->GetCurrentPanelSeries());
    EXPECT_EQ("3", frame->GetNotebook()->GetPageText(1));
}

// A deleted tab cannot be had back: one with unsaved series goes only on Yes.
TEST_F(FrameTest, DeleteTabOfAModifiedTabAsksAndDeletesOnlyOnYes)
{
    AddTabsUpTo(2);
    MainPanel* second = frame->GetTab(1);
    second->GetSeriesList().modified = true;
    // Answers run in order on the same tab. No and Cancel must keep both tabs, so the loop still
    // has the tab to delete when it reaches Yes.
    for (const int answer : {wxID_NO, wxID_CANCEL, wxID_YES})
    {
        MessageAnswer::Seen seen;
        wxTEST_DIALOG(Command(MenuDeleteTab), MessageAnswer(answer, &seen));
        EXPECT_EQ("All not save data be lost. Continue?", seen.message);
        EXPECT_EQ("Information", seen.caption);
        EXPECT_TRUE(seen.style & wxNO_DEFAULT);
        EXPECT_TRUE(seen.style & wxICON_INFORMATION);
        EXPECT_EQ(answer == wxID_YES ? 1 : 2, frame->GetTabCount()) << answer;
    }
    // With the second tab gone, only index 0 remains and it is current.
    EXPECT_EQ(0, frame->GetCurrentTab());
}

TEST_F(FrameTest, DeleteTabOnTheLastOfThreeMakesTheSecondCurrent)
{
    AddTabsUpTo(3);
    MainPanel* second = frame->GetTab(1);
    // The third tab is current after AddTabsUpTo, so this deletes the last tab and moves the
    // current tab back to index 1.
    Command(MenuDeleteTab);
    ASSERT_EQ(2, frame->GetTabCount());
    EXPECT_EQ(1, frame->GetCurrentTab());
    EXPECT_EQ(&second->GetSeriesList(), frame->GetCurrentSeriesList());
    EXPECT_EQ(second->GetPanelStatus(), frame->GetCurrentPanelStatus());
}

TEST_F(FrameTest, WithoutTabsTheCommandsTouchNoTabAndNewAddsTabOne)
{
    // Deleting the only tab leaves an empty notebook. Every accessor and command below must then
    // cope with no current tab by returning null or false, or by doing nothing.
    Command(MenuDeleteTab);
    ASSERT_EQ(0, frame->GetTabCount());
    EXPECT_FALSE(frame->HasCurrentTab());
    EXPECT_EQ(nullptr, frame->GetCurrentPanelSeries());
    EXPECT_EQ(nullptr, frame->GetSeries(0));
    // Both -1 and 0 are out of range with no tabs, and neither may touch a panel.
    frame->ShowSeriesMeasures(-1);
    frame->ShowSeriesMeasures(0);
    EXPECT_FALSE(frame->IsModified("archive"));
    EXPECT_FALSE(frame->IsModified("tabs"));
    // The tab menu, anywhere on the empty notebook, offers only Create tab.
    ASSERT_TRUE(frame->PrepareTabMenu(
        wxPoint(frame->GetClientSize().GetWidth() / 2, frame->GetClientSize().GetHeight() / 2)));
    EXPECT_TRUE(frame->GetTabMenu().IsEnabled(MenuCreateTab));
    for (int id : {MenuDeleteTab, MenuRenameTab, MenuOpen, MenuSave})
        EXPECT_FALSE(frame->GetTabMenu().IsEnabled(id)) << id;
    Command(MenuRenameTab);    // asks nothing
    Command(MenuDeleteTab);    // nothing to delete
    Command(MenuDeleteSeries); // nothing to delete from

    // With no tabs, MenuNew names the first tab "1" without a question, unlike later tabs.
    Command(MenuNew); // no question for the first tab
    ASSERT_EQ(1, frame->GetTabCount());
    EXPECT_EQ("1", frame->GetNotebook()->GetPageText(0));
    EXPECT_EQ(&frame->GetTab(0)->GetSeriesList(), frame->GetCurrentSeriesList());
}

TEST_F(FrameTest, IsModifiedByDocumentKind)
{
    AddTabsUpTo(2);
    // Only the non-current tab is modified. "tabs" looks at every tab, while "archive" and
    // "scripts" look at the current tab only.
    frame->GetTab(0)->GetSeriesList().modified = true;
    // The current tab is the second, which is not modified.
    EXPECT_FALSE(frame->IsModified("archive"));
    EXPECT_FALSE(frame->IsModified("scripts"));
    EXPECT_TRUE(frame->IsModified("tabs"));
    frame->GetTab(1)->GetSeriesList().modified = true;
    EXPECT_TRUE(frame->IsModified("archive"));
    EXPECT_TRUE(frame->IsModified("scripts"));
    // Kinds are matched exactly and case-sensitively, so "Archive", an unknown kind and the empty
    // string all report false.
    EXPECT_FALSE(frame->IsModified("Archive"));
    EXPECT_FALSE(frame->IsModified("excel"));
    EXPECT_FALSE(frame->IsModified(""));
}

TEST_F(FrameTest, TabMenuFollowsThePointOfTheClick)
{
    AddTabsUpTo(2);
    frame->GetNotebook()->SetSelection(0);
    wxNotebook* notebook = frame->GetNotebook();

    // Find a point on the second tab and one in the empty strip right of the tabs, once the
    // tabs have their places.
    wxPoint onSecondTab = wxDefaultPosition;
    wxPoint inEmptyStrip = wxDefaultPosition;
    // Scans rows from the top of the notebook in 2 px steps, recording the first point on page 1
    // and then a hit on nothing found further along the row. A row counts only when both are
    // found, and YieldUntil repeats the whole scan until the tabs have been placed.
    auto findPoints = [&]
    {
        for (int y = 2; y < 60; y += 2)
        {
            // Resetting per row keeps a point from an earlier row from pairing with one from a
            // later row.
            onSecondTab = inEmptyStrip = wxDefaultPosition;
            for (int x = 2; x < notebook->GetSize().GetWidth() - 2; x += 2)
            {
                long flags = 0;
                const int page = notebook->HitTest(wxPoint(x, y), &flags);
                if (page == 1 && onSecondTab == wxDefaultPosition)
                    onSecondTab = wxPoint(x, y);
                // Requiring a point on the second tab first means that only empty points to the
                // right of the tabs qualify.
                if (page == wxNOT_FOUND && flags == wxBK_HITTEST_NOWHERE &&
                    onSecondTab != wxDefaultPosition)
                    inEmptyStrip = wxPoint(x, y);
            }
            if (inEmptyStrip != wxDefaultPosition)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(YieldUntil(findPoints));
    ASSERT_NE(wxDefaultPosition, onSecondTab);
    ASSERT_NE(wxDefaultPosition, inEmptyStrip);
    const wxMenu& menu = frame->GetTabMenu();

    // A point on a tab makes that tab current and enables every entry.
    ASSERT_TRUE(frame->PrepareTabMenu(onSecondTab));
    EXPECT_EQ(1, frame->GetCurrentTab());
    EXPECT_EQ(&frame->GetTab(1)->GetSeriesList(), frame->GetCurrentSeriesList());
    for (int id : {MenuCreateTab, MenuDeleteTab, MenuRenameTab, MenuOpen, MenuSave})
        EXPECT_TRUE(menu.IsEnabled(id)) << id;

    // A point beside the tabs keeps the current tab and leaves only Create tab enabled.
    ASSERT_TRUE(frame->PrepareTabMenu(inEmptyStrip));
    EXPECT_EQ(1, frame->GetCurrentTab());
    EXPECT_TRUE(menu.IsEnabled(MenuCreateTab));
    for (int id : {MenuDeleteTab, MenuRenameTab, MenuOpen, MenuSave})
        EXPECT_FALSE(menu.IsEnabled(id)) << id;

    // The context-menu key opens at half the frame's size, which lies over the page.
    const wxContextMenuEvent key(wxEVT_CONTEXT_MENU, frame->GetId(), wxDefaultPosition);
    const wxPoint keyboardPoint = ContextMenuPoint(*frame, key);
    EXPECT_EQ(wxPoint(frame->GetSize().GetWidth() / 2, frame->GetSize().GetHeight() / 2),
              keyboardPoint);
    // Half the frame's size lies over the page area rather than the tab strip, so no tab menu is
    // prepared there.
    EXPECT_FALSE(frame->PrepareTabMenu(keyboardPoint));

    // A click is given in screen coordinates.
    const wxContextMenuEvent click(wxEVT_CONTEXT_MENU, frame->GetId(),
                                   frame->ClientToScreen(onSecondTab));
    // ContextMenuPoint turns the click's screen position back into the coordinates it started
    // from, so the round trip returns the same point.
    EXPECT_EQ(onSecondTab, ContextMenuPoint(*frame, click));
}

// Describes one close scenario: whether tab 0 is modified, the answer to give the question, and
// whether the frame must be gone afterwards.
struct CloseCase
{
    bool modified;
    int answer; // wxID_NONE: no question expected
    bool closes;
};

// gtest picks up this overload to name a failing parameter readably in its output.
void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << (c.modified ? "modified" : "unmodified") << ", answer " << c.answer;
}

class CloseTest : public FrameTest, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseTest, AsksAboutUnsavedTabsAndStoresTheGeometry)
{
    const CloseCase& c = GetParam();
    AddTabsUpTo(2);
    frame->GetTab(0)->GetSeriesList().modified = c.modified;
    // A distinct, known rectangle that the stored geometry can be compared against.
    frame->SetSize(30, 40, 900, 600);
    const wxRect rect = frame->GetRect();
    // The close stores where the frame stands; a window manager carries the move out later.
    ASSERT_TRUE(YieldUntil([&] { return OuterPlace(*frame) == rect.GetPosition(); }));
    // These are sentinels that no real geometry yields. They reveal whether the close wrote
    // AppSettings, and they stay in place when the close is refused.
    AppSettings.x = -10000;
    AppSettings.y = -10000;
    AppSettings.width = -1;
    AppSettings.height = -1;

    // An unmodified frame must close without a question, so no dialog expectation is installed.
    if (c.answer == wxID_NONE)
        Command(MenuExit);
    else
    {
        MessageAnswer::Seen seen;
        wxTEST_DIALOG(Command(MenuExit), MessageAnswer(c.answer, &seen));
        EXPECT_EQ("All not save data be lost. Continue?", seen.message);
        EXPECT_EQ("Information", seen.caption);
        EXPECT_TRUE(seen.style & wxNO_DEFAULT);
        EXPECT_TRUE(seen.style & wxICON_INFORMATION);
    }

    if (c.closes)
    {
        EXPECT_EQ(rect.x, AppSettings.x);
        EXPECT_EQ(rect.y, AppSettings.y);
        EXPECT_EQ(rect.width, AppSettings.width);
        EXPECT_EQ(rect.height, AppSettings.height);
        // The frame may leave the top-level list only after events are processed. Clearing the
        // pointer then keeps TearDown from touching the destroyed frame.
        EXPECT_TRUE(YieldUntil([this] { return !wxTopLevelWindows.Find(frame); }));
        frame = nullptr;
    }
    else
    {
        EXPECT_EQ(-10000, AppSettings.x);
        EXPECT_EQ(-1, AppSettings.width);
        // The short yield gives any deferred close a chance to run before the test checks that the
        // frame is still there.
        YieldFor(std::chrono::milliseconds(50));
        EXPECT_TRUE(wxTopLevelWindows.Find(frame));
    }
}

// Covers one unmodified close with no question, and the three answers to a modified one. Only Yes
// closes.
INSTANTIATE_TEST_SUITE_P(Frame, CloseTest,
                         testing::Values(CloseCase{false, wxID_NONE, true},
                                         CloseCase{true, wxID_YES, true},
                                         CloseCase{true, wxID_NO, false},
                                         // Escape and the close box of the question.
                                         CloseCase{true, wxID_CANCEL, false}));

// Chooses a port and types an address in the options dialog, then ends it as OK or Cancel does.
class OptionsAnswer : public wxExpectModalBase<DlgOptions, OptionsAnswer>
{
public:
    OptionsAnswer(const wxString& port, const wxString& address, int code)
        : port(port), address(address), code(code)
    {
    }

protected:
    int OnInvoked(DlgOptions* dialog) const override
    {
        XRCCTRL(*dialog, "ID_CH_SERIAL_PORT", wxComboBox)->SetValue(port);
        XRCCTRL(*dialog, "ID_TC_ADDRESS", wxTextCtrl)->SetValue(address);
        // When OK is asked for but TakeChoice returns false, the answer becomes wxID_CANCEL, so
        // rejected input never reaches the frame as an OK.
        return code == wxID_OK && !dialog->TakeChoice() ? wxID_CANCEL : code;
    }

private:
    wxString port;
    wxString address;
    int code;
};

TEST_F(FrameTest, ParametersStoreThePortAndAddressOnlyOnOk)
{
    AppSettings.serialPort = "COM1";
    AppSettings.address = {1, 2, 3};
    // Cancel must leave both settings exactly as they were, even though the dialog fields were
    // changed.
    wxTEST_DIALOG(Command(MenuParameters), OptionsAnswer("COM7", "010.002.003", wxID_CANCEL));
    EXPECT_EQ("COM1", AppSettings.serialPort);
    EXPECT_EQ((delvo_nexil::Address{1, 2, 3}), AppSettings.address);

    wxTEST_DIALOG(Command(MenuParameters), OptionsAnswer("COM7", "010.002.003", wxID_OK));
    EXPECT_EQ("COM7", AppSettings.serialPort);
    // The address text with leading zeros, "010.002.003", must be read as the numbers 10, 2 and 3.
    EXPECT_EQ((delvo_nexil::Address{10, 2, 3}), AppSettings.address);
}

TEST_F(FrameTest, AboutShowsTheResourceDialogModally)
{
    // A local expectation class for the plain resource dialog, recording only its title.
    class AboutAnswer : public wxExpectModalBase<wxDialog, AboutAnswer>
    {
    public:
        explicit AboutAnswer(wxString* title) : title(title) {}

    protected:
        int OnInvoked(wxDialog* dialog) const override
        {
            *title = dialog->GetTitle();
            // Ending with Cancel closes the dialog, since only the title is checked.
            return wxID_CANCEL;
        }

    private:
        wxString* title;
    };
    wxString title;
    wxTEST_DIALOG(Command(MenuAbout), AboutAnswer(&title));
    EXPECT_EQ("About...", title);
}

// Info and ReadMe hand their document to the desktop's opener, found on the path: here a script
// that writes down the arguments it got.
class DocumentTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The script is named after the desktop opener, so putting its directory first on PATH
        // makes it the one that is found. It prints the argument count and each argument, each
        // followed by "|", into a temporary file, then renames it. It appends "waited|" if the go
        // file never appeared.
        const wxString script = directory.path() + "/xdg-open";
        // It waits (at most 10 s) for the test to let it go, which the test can only do once
        // the command has returned.
        std::ofstream(script.utf8_string())
            << "#!/bin/sh\n"
               "i=0\n"
               "while [ ! -e \"$0.go\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
               "printf '%s|' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
               "[ -e \"$0.go\" ] || printf 'waited|' >> \"$0.args.tmp\"\n"
               "mv \"$0.args.tmp\" \"$0.args\"\n";
        // The stream above is a temporary that closes at the end of its statement, so the script
        // is complete before chmod makes it executable.
        wxExecute(wxString::Format("chmod +x \"%s\"", script), wxEXEC_SYNC);
        wxGetEnv("PATH", &previousPath);
        // Prepending the directory puts the script ahead of any real opener, and TearDown restores
        // the saved PATH.
        wxSetEnv("PATH", directory.path() + ":" + previousPath);
        argsFile = script + ".args";
    }
    void TearDown() override
    {
        wxSetEnv("PATH", previousPath);
        FrameTest::TearDown();
    }
    std::string OpenerArguments()
    {
        // The go file sits beside the script, whose path is argsFile without ".args". It is
        // created only after the command has returned, so a command that waited on the opener
        // would reveal itself through "waited|".
        std::ofstream((argsFile.BeforeLast('.') + ".go").utf8_string());
        // The script renames the file into place, so once the file exists its text is complete.
        EXPECT_TRUE(YieldUntil([this] { return wxFileName::FileExists(argsFile); }));
        std::ifstream file(argsFile.utf8_string());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempWorkingDirectory directory;
    wxString previousPath;
    wxString argsFile;
};

TEST_F(DocumentTest, InfoOpensTheHelpDocumentAsOneArgument)
{
    Command(MenuInfo);
    // The count 1 before the path shows that the document went to the opener as a single argument.
    EXPECT_EQ("1|help/index.htm|", OpenerArguments());
}

TEST_F(DocumentTest, ReadMeOpensTheReadMeFile)
{
    Command(MenuReadMe);
    // Like Info, the ReadMe command passes one argument, a path relative to the working directory.
    EXPECT_EQ("1|ReadMe.txt|", OpenerArguments());
}

} // namespace
