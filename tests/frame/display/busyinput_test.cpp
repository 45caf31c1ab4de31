#include "tests/frame/frametestsupport.h"

#include <X11/keysym.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "series/serieslist.h"
#include "tests/windowtest/outsideinput.h"

namespace
{

// True once the file has been opened since the call, as the read of a document opens it.
std::function<bool()> OpenedFile(const wxString& path)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, path.utf8_string().c_str(), IN_OPEN);
    const std::shared_ptr<void> closing(nullptr, [watch](void*) { close(watch); });
    return [watch, closing]
    {
        alignas(inotify_event) char buffer[1024];
        return read(watch, buffer, sizeof buffer) > 0;
    };
}

// Whenever the event loop runs, from the first time that reached holds (a state of the frame's
// read: the read lets the loop run between its steps): holds the read there until the outside
// input has reached the display. The input then comes while the read goes on, however long its
// way through a busy machine takes.
class ReadHeld : public wxTimer
{
public:
    ReadHeld(const OutsideInput& input, std::function<bool()> reached)
        : input(input), reached(std::move(reached))
    {
        Start(1);
    }
    void Notify() override
    {
        if (held || !reached())
            return;
        held = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!input.Sent() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Asked by the outside input's thread.
    std::atomic<bool> held{false};

private:
    const OutsideInput& input;
    std::function<bool()> reached;
};

// The frame raised under the pointer, which gives it the display's keyboard when there is no
// window manager.
class BusyInputTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        AppSettings.pathXML = folder.path();
        frame->Raise();
        simulator.MouseMove(frame->GetScreenPosition() + wxPoint(20, 20));
        YieldFor(std::chrono::milliseconds(100));
    }

    bool SeriesListHasFocus() const
    {
        return frame->GetCurrentPanelSeries()->GetList()->HasFocus();
    }

    // Ctrl+R, a key of the frame's own accelerators that no menu shows: only a window of the
    // frame that holds the keyboard passes it on. It asks for the name of a new tab.
    void ExpectCtrlRAddsATab()
    {
        const int tabs = frame->GetTabCount();
        wxTEST_DIALOG(
            {
                simulator.Char('R', wxMOD_CONTROL);
                EXPECT_TRUE(YieldUntil([&] { return frame->GetTabCount() == tabs + 1; }));
            },
            TextEntryAnswer("New", wxID_OK));
    }

    TempWorkingDirectory folder;
    wxUIActionSimulator simulator;
    OutsideInput input;
};

TEST_F(BusyInputTest, AKeyPressedWhileADocumentIsReadIsDroppedAndTheKeysWorkAfterIt)
{
    // Slow to parse, quick to fill: the read yields to nothing while the key, pressed as the file
    // is opened, waits. A tabs
    // document replaces every tab, the series list that held the keyboard among them.
    std::string padding;
    for (int i = 0; i < 300000; ++i)
        padding += "<!-- a comment that the parser reads and the readers pass over -->";
    const std::string series = "<series number=\"1\" name=\"S\"/>";
    const std::string documents[] = {
        "<scripts>" + padding + series + "</scripts>",
        "<tabs>" + padding + "<tab name=\"Read\"><scripts>" + series + "</scripts></tab></tabs>",
    };
    for (const std::string& document : documents)
    {
        SCOPED_TRACE(document.substr(0, 7));
        const wxString path = folder.path() + "/slow.xml";
        std::ofstream(path.utf8_string()) << document;
        frame->GetCurrentSeriesList()->modified = false;
        ReadHeld read(input, OpenedFile(path));
        input.PressWhen(XK_s, XK_Control_L, [&read] { return read.held.load(); });

        // Ctrl+S would open the save dialog, which no expectation here answers.
        wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));
        ASSERT_TRUE(input.Wait());
        YieldFor(std::chrono::milliseconds(300));

        EXPECT_EQ(frame->GetCurrentSeriesList()->series.size(), 1u);
        EXPECT_TRUE(YieldUntil([this] { return SeriesListHasFocus(); }));
        ExpectCtrlRAddsATab();
    }
}

TEST_F(BusyInputTest, AltF4WhileADocumentIsReadEndsTheReadAndAsksAboutTheUnsavedTab)
{
    // Enough series that their fill lasts many of its steps once the key has reached the display.
    std::string document = "<archive>";
    for (int number = 1; number <= 60000; ++number)
        document += "<series number=\"" + std::to_string(number) + "\" name=\"S\"/>";
    document += "</archive>";
    const wxString path = folder.path() + "/large.xml";
    std::ofstream(path.utf8_string()) << document;
    wxTEST_DIALOG(Command(MenuCreateTab), TextEntryAnswer("Unsaved", wxID_OK));
    frame->GetCurrentSeriesList()->modified = true;
    frame->GetNotebook()->SetSelection(0);
    frame->GetCurrentPanelSeries()->GetList()->SetFocus();
    ASSERT_TRUE(YieldUntil([this] { return SeriesListHasFocus(); }));

    // Once the fill of the first tab has begun.
    ReadHeld read(input, [this]
                  { return frame->IsBusy() && !frame->GetTab(0)->GetSeriesList().series.empty(); });
    input.PressWhen(XK_F4, XK_Alt_L, [&read] { return read.held.load(); });
    MessageAnswer::Seen seen;
    wxTEST_DIALOG(
        {
            Command(MenuOpen);
            EXPECT_TRUE(YieldUntil([&] { return !seen.message.empty(); }));
        },
        ExpectFileDialog(path), MessageAnswer(wxID_NO, &seen));
    ASSERT_TRUE(input.Wait());

    EXPECT_EQ(seen.message, "All not save data be lost. Continue?");
    EXPECT_LT(frame->GetTab(0)->GetSeriesList().series.size(), 60000u);
    EXPECT_FALSE(frame->IsBusy());
}

// Pressed as the file is opened, before the toolkit builds its tree (which cannot be left): the
// close wins, Open asks nothing and changes nothing, and the close asks its question.
TEST_F(BusyInputTest, AltF4WhileADocumentIsLoadedEndsOpenBeforeItsQuestion)
{
    std::string document = "<scripts>";
    for (int i = 0; i < 300000; ++i)
        document += "<!-- a comment that the parser reads and the readers pass over -->";
    document += "<series number=\"1\" name=\"Read\"/></scripts>";
    const wxString path = folder.path() + "/slow.xml";
    std::ofstream(path.utf8_string()) << document;
    frame->GetCurrentSeriesList()->modified = true;
    frame->GetCurrentPanelSeries()->GetList()->SetFocus();
    ASSERT_TRUE(YieldUntil([this] { return SeriesListHasFocus(); }));

    ReadHeld read(input, OpenedFile(path));
    input.PressWhen(XK_F4, XK_Alt_L, [&read] { return read.held.load(); });
    MessageAnswer::Seen seen;
    bool busy = true;
    wxTEST_DIALOG(
        {
            Command(MenuOpen);
            EXPECT_TRUE(YieldUntil([&] { return !seen.message.empty(); }));
        },
        ExpectFileDialog(path), AnswerNotingWork(wxID_NO, *frame, &seen, &busy));
    ASSERT_TRUE(input.Wait());

    EXPECT_EQ(seen.message, "All not save data be lost. Continue?");
    EXPECT_FALSE(busy) << "Open asked its question";
    EXPECT_TRUE(frame->GetCurrentSeriesList()->series.empty());
    EXPECT_EQ(frame->GetTitle(), "Kalvit");
}

TEST_F(BusyInputTest, AfterADialogClosesTheKeysOfTheFrameWorkAtOnce)
{
    frame->GetCurrentPanelSeries()->GetList()->SetFocus();
    ASSERT_TRUE(YieldUntil([this] { return SeriesListHasFocus(); }));

    // The window tests answer modal dialogs without showing them: this one is shown as a modal
    // dialog shows itself, with every other window disabled until it closes.
    {
        wxDialog dialog(frame, wxID_ANY, "Dialog");
        wxWindowDisabler disabler(&dialog);
        dialog.Show();
        YieldFor(std::chrono::milliseconds(200));
        dialog.Hide();
    }

    EXPECT_TRUE(YieldUntil([this] { return SeriesListHasFocus(); }));
    ExpectCtrlRAddsATab();
}

} // namespace
