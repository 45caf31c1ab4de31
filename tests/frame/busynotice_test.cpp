#include "tests/frame/frametestsupport.h"

#include <cstdlib>
#include <optional>

#include <wx/eventfilter.h>
#include <wx/toplevel.h>

#include "app/frame/busynotice.h"
#include "app/frame/mainframe.h"

namespace
{

// Where a top-level window other than the frame stood when it was first shown.
class FirstShowPlace : public wxEventFilter
{
public:
    explicit FirstShowPlace(const wxWindow& frame) : frame(frame) { wxEvtHandler::AddFilter(this); }
    ~FirstShowPlace() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW && !place)
        {
            auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
            if (window && window != &frame && static_cast<wxShowEvent&>(event).IsShown())
                place = window->GetScreenRect();
        }
        return Event_Skip;
    }

    const wxWindow& frame;
    std::optional<wxRect> place;
};

struct NoticeCase
{
    const char* what;
    NoticePlace place;
};

// The notice stands at its place from the moment it is shown: a notice shown elsewhere first would
// flash over what stands there, such as Calc's question in the middle of the screen.
TEST_F(FrameTest, TheBusyNoticeIsShownAtItsPlace)
{
    for (const NoticeCase& c : {NoticeCase{"centred", NoticePlace::Centred},
                                NoticeCase{"at the top", NoticePlace::AtTop}})
    {
        FirstShowPlace first(*frame);
        wxPoint client;
        wxSize clientSize;
        wxRect outer;
        {
            const BusyNotice notice("Reading dynamic parameters...", frame, nullptr, c.place);
            // Read after the notice: a frame just shown may still be taking in its menu bar.
            client = frame->ClientToScreen(wxPoint(0, 0));
            clientSize = frame->GetClientSize();
            outer = frame->GetScreenRect();
        }
        ASSERT_TRUE(first.place.has_value()) << c.what << ": no notice was shown";
        const wxRect shown = *first.place;
        if (c.place == NoticePlace::AtTop)
        {
            EXPECT_EQ(shown.y, client.y) << c.what;
            EXPECT_LE(std::abs(shown.x + shown.width / 2 - (client.x + clientSize.x / 2)), 1)
                << c.what;
        }
        else
        {
            EXPECT_LE(std::abs(shown.GetTop() + shown.height / 2 - (outer.y + outer.height / 2)),
                      1)
                << c.what;
            EXPECT_LE(std::abs(shown.x + shown.width / 2 - (outer.x + outer.width / 2)), 1)
                << c.what;
        }
    }
}

} // namespace
