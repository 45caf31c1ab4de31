#include "tests/run/runwindow.h"

#include <chrono>
#include <functional>
#include <optional>

#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/frame/frametestsupport.h"
#include "tests/windowtest/outsideinput.h"

using kalvit_test::demo::UnitTextVariable;

namespace
{

// Well after the progress dialog has shown the last measure, well before the run's pause ends.
constexpr auto PauseMargin = std::chrono::milliseconds(300);

// A shown and raised frame with two series on its first tab and a second tab, over the demo
// point, which serves a sample every 20 ms; the pointer rests on the frame, which gives it the
// keyboard when there is no window manager.
class RunInputTest : public RunWindowTest
{
protected:
    RunInputTest()
    {
        point.StartMeasure(
            [](std::uint32_t counter) {
                return kalvit_test::SimMeasureSample{10.0f + counter % 3, 1.0f};
            },
            std::chrono::milliseconds(20));
        other = &AddSeries("Other", 1, 1, 1);
        run = &AddSeries("Run", 1, 1, 1);
        frame->AddTab(1, "Second");
        frame->GetNotebook()->SetSelection(0);
        frame->Raise();
        EXPECT_TRUE(YieldUntil([this] { return frame->IsShownOnScreen(); }));
        wxUIActionSimulator().MouseMove(frame->GetScreenPosition() + wxPoint(20, 20));
        YieldFor(std::chrono::milliseconds(100));
    }

    PanelSeries& Panel() const { return *frame->GetTab(0)->GetPanelSeries(); }

    wxPoint RowOnScreen(int row) const
    {
        wxRect rect;
        Panel().GetList()->GetItemRect(row, rect);
        return Panel().GetList()->ClientToScreen(rect.GetPosition() + wxPoint(30, rect.height / 2));
    }

    wxPoint TabHeaderOnScreen(int page) const
    {
        wxNotebook* notebook = frame->GetNotebook();
        for (int y = 2; y < 40; y += 2)
            for (int x = 2; x < notebook->GetSize().GetWidth(); x += 4)
                if (notebook->HitTest(wxPoint(x, y)) == page)
                    return notebook->ClientToScreen(wxPoint(x + 8, y + 4));
        ADD_FAILURE() << "no header of page " << page;
        return wxPoint();
    }

    // True in the pause of a second that follows the run's last measure: its unit text is read
    // as the measure completes, the progress dialog shows it, and the run sleeps.
    std::function<bool()> InPauseAfterLastMeasure() const
    {
        return [this, seen = std::optional<std::chrono::steady_clock::time_point>()]() mutable
        {
            // The point description's read takes the unit text as well, before any sample.
            bool sampled = false;
            for (const kalvit_test::SimRequest& request : point.Requests())
            {
                sampled |= request.variable == kalvit_test::SimulatedPoint::MeasureVariable;
                if (sampled && request.variable == UnitTextVariable && !seen)
                    seen = std::chrono::steady_clock::now();
            }
            return seen && std::chrono::steady_clock::now() - *seen > PauseMargin;
        };
    }

    Series* other = nullptr;
    Series* run = nullptr;
    OutsideInput input;
};

TEST_F(RunInputTest, AClickOnAnotherRowInTheRunsLastSecondIsDropped)
{
    int otherSelected = 0;
    Panel().GetList()->Bind(wxEVT_LIST_ITEM_SELECTED,
                            [&](wxListEvent& event)
                            {
                                otherSelected += event.GetIndex() == 0;
                                event.Skip();
                            });
    const wxString otherTrueValue = SeriesCell(0, 2);
    SelectRow(1);
    input.ClickWhen(RowOnScreen(0), InPauseAfterLastMeasure());

    Command(MenuRunSeries);
    ASSERT_TRUE(input.Wait());
    YieldFor(std::chrono::milliseconds(300));

    EXPECT_EQ(otherSelected, 0);
    EXPECT_EQ(Panel().GetFirstSelectedRow(), 1);
    EXPECT_EQ(run->GetMeasureCount(), 1);
    EXPECT_EQ(other->GetMeasureCount(), 0);
    EXPECT_EQ(SeriesCell(1, 2), run->TrueValueWithUnitText());
    EXPECT_EQ(SeriesCell(0, 2), otherTrueValue);
    EXPECT_EQ(frame->GetCurrentPanelMeasures()->GetAverage()->GetValue(), run->AverageText());
}

TEST_F(RunInputTest, AClickOnAnotherTabsHeaderInTheRunsLastSecondIsDropped)
{
    SelectRow(1);
    input.ClickWhen(TabHeaderOnScreen(1), InPauseAfterLastMeasure());

    Command(MenuRunSeries);
    ASSERT_TRUE(input.Wait());
    YieldFor(std::chrono::milliseconds(300));

    EXPECT_EQ(frame->GetNotebook()->GetSelection(), 0);
    EXPECT_EQ(frame->GetCurrentTab(), 0);
    EXPECT_EQ(run->GetMeasureCount(), 1);
    // The header takes a click once the run is over.
    wxUIActionSimulator simulator;
    simulator.MouseMove(TabHeaderOnScreen(1));
    simulator.MouseClick();
    EXPECT_TRUE(YieldUntil([this] { return frame->GetCurrentTab() == 1; }));
}

TEST_F(RunInputTest, AfterARunTheKeysOfTheFrameWorkAtOnce)
{
    SelectRow(1);
    Panel().GetList()->SetFocus();
    ASSERT_TRUE(YieldUntil([this] { return Panel().GetList()->HasFocus(); }));
    Command(MenuRunSeries);
    ASSERT_EQ(run->GetMeasureCount(), 1);

    // Ctrl+R is no menu item's key: only the focused window of the frame passes it on.
    EXPECT_TRUE(YieldUntil([this] { return Panel().GetList()->HasFocus(); }));
    wxUIActionSimulator simulator;
    wxTEST_DIALOG(
        {
            simulator.Char('R', wxMOD_CONTROL);
            EXPECT_TRUE(YieldUntil([this] { return frame->GetTabCount() == 3; }));
        },
        TextEntryAnswer("Third", wxID_OK));
}

} // namespace
