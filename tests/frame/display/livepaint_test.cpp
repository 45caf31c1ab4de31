#include "tests/frame/display/screenpixels.h"
#include "tests/frame/frametestsupport.h"

#include <vector>

#include <wx/listctrl.h>
#include <wx/utils.h>

#include "app/frame/mainframe.h"
#include "app/frame/panelmeasures.h"
#include "series/measure.h"

// What the display shows of a window: other windows on the display would cover it, so these run
// alone.

namespace
{

class LivePaintTest : public FrameTest
{
};

TEST_F(LivePaintTest, ALiveRowIsPaintedWhenItArrives)
{
    frame->Raise();
    PanelMeasures* measures = frame->GetCurrentPanelMeasures();
    YieldFor(std::chrono::milliseconds(200));
    const std::vector<unsigned long> before = ScreenPixels(*measures->GetList());

    // No event is handled in between, as during a run.
    measures->AddMeasure(Measure(5.0f, "V", 2.0f, 7.0f), 0);
    const std::vector<unsigned long> after = ScreenPixels(*measures->GetList());

    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(after.empty());
    // The selected row's highlight alone covers thousands of pixels.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_GT(changed, 1000u);
}

} // namespace
