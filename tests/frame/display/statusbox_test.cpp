#include "tests/frame/display/screenpixels.h"
#include "tests/frame/frametestsupport.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/frame/mainframe.h"
#include "app/frame/panelstatus.h"
#include "app/frame/statusbox.h"
#include "device/statusbits.h"

// The status indicators' boxes as the display shows them.

namespace
{

unsigned long PixelOf(const wxColour& colour)
{
    return (static_cast<unsigned long>(colour.Red()) << 16) | (colour.Green() << 8) | colour.Blue();
}

class StatusBoxTest : public FrameTest
{
protected:
    // The 16 x 16 pixels of the box, read once the panel has drawn what changed: its middle
    // shows the box's colour (the last read after the bound when it never does).
    std::vector<unsigned long> ShownBox(int bit)
    {
        frame->Raise();
        const wxWindow& box = *frame->GetCurrentPanelStatus()->GetBox(bit);
        const unsigned long colour = PixelOf(box.GetBackgroundColour());
        std::vector<unsigned long> pixels;
        YieldUntil(
            [&]
            {
                pixels = ScreenPixels(box);
                return pixels.size() == 16u * 16u && (pixels[8 * 16 + 8] & 0xFFFFFF) == colour;
            });
        return pixels;
    }
};

TEST_F(StatusBoxTest, EachBoxIsASunkenSquareOfItsColourInEveryState)
{
    PanelStatus* status = frame->GetCurrentPanelStatus();
    StatusBits bits;
    bits.MakeDefault();
    status->SetBitNames(bits);
    // Bit 1 set and bit 2 clear; then the other way round; then both reset.
    const std::function<void()> states[] = {
        [status] { status->ShowStatusWord(0x0001); },
        [status] { status->ShowStatusWord(0x0002); },
        [status] { status->Reset(); },
    };
    for (size_t state = 0; state < std::size(states); ++state)
    {
        states[state]();
        for (int bit : {1, 2})
        {
            SCOPED_TRACE(testing::Message() << "state " << state << ", bit " << bit);
            const std::vector<unsigned long> pixels = ShownBox(bit);
            ASSERT_EQ(pixels.size(), 16u * 16u);
            const auto at = [&pixels](int x, int y) { return pixels[y * 16 + x] & 0xFFFFFF; };
            // Inside the border, the box's own colour.
            EXPECT_EQ(at(8, 8), PixelOf(status->GetBox(bit)->GetBackgroundColour()));
            // Sunken: its two top lines darker than its two bottom ones, its left than its right.
            for (int along = 2; along < 14; ++along)
                for (int line : {0, 1})
                {
                    EXPECT_LT(Brightness(at(along, line)), Brightness(at(along, 15 - line)))
                        << along << " " << line;
                    EXPECT_LT(Brightness(at(line, along)), Brightness(at(15 - line, along)))
                        << along << " " << line;
                }
            EXPECT_NE(at(1, 8), at(8, 8));
        }
    }
}

} // namespace
