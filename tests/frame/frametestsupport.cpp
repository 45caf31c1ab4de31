/*
 * Provides the shared fixture for the main-frame tests. SetUp builds a frame and waits until
 * ShowLaidOut reports it settled. Command feeds menu ids straight to the frame's handlers, and
 * AddTabsUpTo grows the tab count by answering each name question. TearDown destroys the frame
 * only while it is still a top-level window.
 */
#include "tests/frame/frametestsupport.h"

#include <wx/notebook.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "device/numbertext.h"

int AnswerNotingWork::OnInvoked(wxMessageDialog* dialog) const
{
    seen->message = dialog->GetMessage();
    *busy = frame.IsBusy();
    return code;
}

bool ShowLaidOut(MainFrame& frame)
{
    const wxSize built = frame.GetSize();
    frame.Show();
    return YieldUntil(
        [&frame, built]
        {
            const wxWindow* tab = frame.GetTab(frame.GetCurrentTab());
            const wxSize pageArea = frame.GetNotebook()->GetClientSize();
            return frame.IsShownOnScreen() && frame.GetSize() == built && tab &&
                   tab->GetSize().x * 2 > pageArea.x && tab->GetSize().y * 2 > pageArea.y;
        });
}

void FrameTest::SetUp()
{
    frame = new MainFrame;
    ASSERT_TRUE(ShowLaidOut(*frame));
}

void FrameTest::TearDown()
{
    // A test that closed the frame itself leaves it off the top-level list, or sets the pointer to
    // null, so it is not destroyed twice.
    if (frame && wxTopLevelWindows.Find(frame))
        DestroyAndWait(frame);
}

void FrameTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
}

void FrameTest::AddTabsUpTo(int count)
{
    while (frame->GetTabCount() < count)
    {
        // The next number is given as the name. For example, with two tabs the third is named "3".
        const wxString name = FormatNumber("%d", frame->GetTabCount() + 1);
        wxTEST_DIALOG(Command(MenuCreateTab), TextEntryAnswer(name, wxID_OK));
    }
}
