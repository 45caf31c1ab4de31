#include "tests/frame/frametestsupport.h"

#include "app/frame/mainframe.h"
#include "app/frame/menucommandid.h"
#include "device/numbertext.h"

void FrameTest::SetUp()
{
    frame = new MainFrame;
    frame->Show();
    ASSERT_TRUE(YieldUntil([this] { return frame->IsShownOnScreen(); }));
}

void FrameTest::TearDown()
{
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
        const wxString name = FormatNumber("%d", frame->GetTabCount() + 1);
        wxTEST_DIALOG(Command(MenuCreateTab), TextEntryAnswer(name, wxID_OK));
    }
}
