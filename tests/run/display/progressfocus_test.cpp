#include "tests/run/runwindow.h"

#include <wx/progdlg.h>

#include "app/frame/menucommandid.h"

namespace
{

// A run of three measures of a second over the demo point, which serves a sample every 20 ms.
// The keyboard focus is the display's own, so this runs alone.
class ProgressFocusTest : public RunWindowTest
{
protected:
    ProgressFocusTest()
    {
        point.StartMeasure(
            [](std::uint32_t counter) {
                return kalvit_test::SimMeasureSample{100.0f + counter % 7, 1.0f};
            },
            std::chrono::milliseconds(20));
        AddSeries("Run", 100, 3, 1);
    }
};

TEST_F(ProgressFocusTest, AfterResumingEscapeReachesTheProgressDialogAgain)
{
    int focusId = wxID_NONE;
    bool focusInProgressDialog = false;
    bool cancelled = false;
    DuringRun cancelThenWatch(
        [&]
        {
            if (!cancelled)
                cancelled = MeasureRows() >= 1 && PressProgressCancel();
            else if (MeasureRows() >= 2)
            {
                if (wxWindow* focus = wxWindow::FindFocus())
                {
                    focusId = focus->GetId();
                    focusInProgressDialog = wxGetTopLevelParent(focus) == ShownProgressDialog();
                }
                return true;
            }
            return false;
        });

    SelectRow(0);
    // Cancel in the question goes on sampling.
    wxTEST_DIALOG(Command(MenuRunSeries),
                  ExpectMessage("Are you want save received result", wxID_CANCEL));

    EXPECT_EQ(focusId, wxID_CANCEL);
    EXPECT_TRUE(focusInProgressDialog);
}

} // namespace
