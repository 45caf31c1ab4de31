#include "tests/frame/frametestsupport.h"

#include <memory>

#include <wx/uiaction.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "series/series.h"
#include "series/serieslist.h"

namespace
{

// Keys pressed on the display's keyboard, as an operator presses them: they reach the program
// through the toolkit's own key handling, menu accelerators included.
class RealKeyTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->Raise();
        // Without a window manager the keyboard follows the pointer; a window manager gives it
        // to the raised frame, once it has come to that on a busy machine.
        simulator.MouseMove(frame->GetScreenPosition() + wxPoint(20, 20));
        ASSERT_TRUE(YieldUntil([this] { return frame->IsActive(); }));
    }

    void Focus(wxWindow* window)
    {
        window->SetFocus();
        ASSERT_TRUE(YieldUntil([window] { return window->HasFocus(); }));
    }

    // Presses key and lets the program handle it until done holds, within the bound.
    bool Press(int key, int modifiers, const std::function<bool()>& done)
    {
        simulator.Char(key, modifiers);
        const bool reached = YieldUntil(done);
        // A key handled twice would bring a second dialog now, which fails the test.
        YieldFor(std::chrono::milliseconds(100));
        return reached;
    }

    wxUIActionSimulator simulator;
};

TEST_F(RealKeyTest, DeleteInTheSeriesListDeletesTheSelectedSeriesOnce)
{
    SeriesList& list = *frame->GetCurrentSeriesList();
    list.Insert(std::make_unique<Series>("S1", 1.0, 1, 2, 3, ""), 0);
    PanelSeries* panel = frame->GetCurrentPanelSeries();
    panel->AddRow(*list.series[0]);
    Focus(panel->GetList());

    MessageAnswer::Seen seen;
    wxTEST_DIALOG(EXPECT_TRUE(Press(WXK_DELETE, wxMOD_NONE, [&] { return list.series.empty(); })),
                  MessageAnswer(wxID_YES, &seen));
    EXPECT_EQ("Are you sure want delete series?", seen.message);
    EXPECT_EQ(0, panel->GetRowCount());
}

TEST_F(RealKeyTest, DeleteInTheMeasuresListReachesTheDeleteCommand)
{
    Focus(frame->GetCurrentPanelMeasures()->GetList());
    MessageAnswer::Seen seen;
    wxTEST_DIALOG(EXPECT_TRUE(Press(WXK_DELETE, wxMOD_NONE, [&] { return !seen.message.empty(); })),
                  MessageAnswer(wxID_OK, &seen));
    EXPECT_EQ("Need select item", seen.message);
}

TEST_F(RealKeyTest, AltF4AsksAboutUnsavedTabsAndCloses)
{
    Focus(frame->GetCurrentPanelSeries()->GetList());
    frame->GetCurrentSeriesList()->modified = true;
    MessageAnswer::Seen seen;
    wxTEST_DIALOG(EXPECT_TRUE(Press(WXK_F4, wxMOD_ALT, [&] { return !seen.message.empty(); })),
                  MessageAnswer(wxID_NO, &seen));
    EXPECT_EQ("All not save data be lost. Continue?", seen.message);
    ASSERT_TRUE(wxTopLevelWindows.Find(frame));

    frame->GetCurrentSeriesList()->modified = false;
    Focus(frame->GetCurrentPanelSeries()->GetList());
    EXPECT_TRUE(Press(WXK_F4, wxMOD_ALT, [this] { return !wxTopLevelWindows.Find(frame); }));
    if (!wxTopLevelWindows.Find(frame))
        frame = nullptr;
}

} // namespace
