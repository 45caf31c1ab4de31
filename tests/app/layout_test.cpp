#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"
#include "tests/frame/frametestsupport.h"
#include "tests/windowtest/windowtest.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace
{

// A window manager's title bar and borders take up to this much of the frame's height, which
// the bare windows of a display without one leave to the tab.
constexpr int DecorationAllowance = 40;

TEST(Layout, EveryControlOfATabIsWhollyVisibleAtTheFramesStartSize)
{
    auto* frame = new MainFrame();
    ASSERT_TRUE(ShowLaidOut(*frame));
    MainPanel* tab = frame->GetTab(0);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(YieldUntil([tab] { return tab->GetPanelMeasures()->GetSize().y > 0; }));
    YieldFor(std::chrono::milliseconds(100));
    ASSERT_EQ(frame->GetSize(), wxSize(1100, 650));

    const wxRect tabArea(tab->GetClientSize());
    for (const char* name : {"ID_LIST_SERIES", "ID_LIST_MEASURES", "ID_TEXT_AVERAGE",
                             "ID_TEXT_DIGRESSION", "ID_TEXT_MINIMIZE", "ID_TEXT_MAXIMIZE",
                             "ID_TEXT_AVERAGE2", "ID_BMP_BIT_6", "ID_TEXT_BIT_6"})
    {
        SCOPED_TRACE(name);
        wxWindow* control = tab->FindWindow(XRCID(name));
        ASSERT_NE(control, nullptr);
        const wxRect place(tab->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_TRUE(tabArea.Contains(place)) << "at " << place.y << " height " << place.height
                                             << " in a tab of height " << tabArea.height;
        EXPECT_GE(place.height, control->GetEffectiveMinSize().y);
    }

    // Under a window manager its decorations are taken from the frame's height already; only the
    // rest of the allowance is kept free.
    const int decoration =
        frame->GetSize().y - frame->GetClientSize().y - frame->GetMenuBar()->GetSize().y;
    const int neededHeight = tab->GetPanelSeries()->GetEffectiveMinSize().y +
                             tab->GetPanelStatus()->GetEffectiveMinSize().y +
                             tab->GetPanelMeasures()->GetEffectiveMinSize().y;
    EXPECT_LE(neededHeight, tabArea.height - std::max(0, DecorationAllowance - decoration));
    DestroyAndWait(frame);
}

} // namespace
