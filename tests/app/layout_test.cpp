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
#include <vector>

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
    ASSERT_EQ(frame->GetSize(), wxSize(1100, 650));

    const std::vector<const char*> names = {
        "ID_LIST_SERIES",     "ID_LIST_MEASURES", "ID_TEXT_AVERAGE",
        "ID_TEXT_DIGRESSION", "ID_TEXT_MINIMIZE", "ID_TEXT_MAXIMIZE",
        "ID_TEXT_AVERAGE2",   "ID_BMP_BIT_6",     "ID_TEXT_BIT_6"};
    auto placeOf = [tab](const char* name)
    {
        const wxWindow* control = tab->FindWindow(XRCID(name));
        return control == nullptr
                   ? wxRect()
                   : wxRect(tab->ScreenToClient(control->GetScreenPosition()), control->GetSize());
    };
    // A window manager gives the frame its size a while after the show, and the tab is laid out
    // again then.
    YieldUntil(
        [&]
        {
            return std::all_of(names.begin(), names.end(),
                               [&](const char* name)
                               { return wxRect(tab->GetClientSize()).Contains(placeOf(name)); });
        });

    const wxRect tabArea(tab->GetClientSize());
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        wxWindow* control = tab->FindWindow(XRCID(name));
        ASSERT_NE(control, nullptr);
        const wxRect place = placeOf(name);
        EXPECT_TRUE(tabArea.Contains(place))
            << "at " << place.x << ", " << place.y << " size " << place.width << " x "
            << place.height << " in a tab of " << tabArea.width << " x " << tabArea.height;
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
