/*
 * Tests the window-test support: an unexpected modal dialog or toolkit assert becomes a nonfatal
 * failure, and an expected dialog gets its scripted answer. TempWorkingDirectory must enter a
 * fresh folder and remove it with its contents, and DestroyAndWait must leave no top-level window
 * behind.
 */
#include "tests/windowtest/windowtest.h"

#include <gtest/gtest-spi.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

// The window-test support itself: a dialog or assert that would stop a test run unattended
// must turn into a test failure instead.

namespace
{

// Global because EXPECT_NONFATAL_FAILURE does not let its statement use local variables.
int messageBoxResult;

void ShowMessageBox()
{
    messageBoxResult = wxMessageBox("Unexpected", "Error", wxYES_NO);
}

void ShowMessageBoxUnderOtherExpectation()
{
    // Only a file dialog is expected, and only optionally, so the message box is still unexpected.
    wxTEST_DIALOG(ShowMessageBox(), wxExpectModal<wxFileDialog>("/tmp/x").Optional());
}

TEST(WindowTestSupport, AnUnexpectedDialogFailsTheTestAndIsCancelled)
{
    messageBoxResult = 0;
    EXPECT_NONFATAL_FAILURE(ShowMessageBox(), "unexpected modal dialog");
    // The unexpected box is answered with Cancel, though it offers only Yes and No.
    EXPECT_EQ(messageBoxResult, wxCANCEL);

    messageBoxResult = 0;
    EXPECT_NONFATAL_FAILURE(ShowMessageBoxUnderOtherExpectation(), "was shown unexpectedly");
    EXPECT_EQ(messageBoxResult, wxCANCEL);
}

TEST(WindowTestSupport, AnExpectedDialogIsAnswered)
{
    int result = 0;
    wxTEST_DIALOG(result = wxMessageBox("Expected", "Confirmation", wxYES_NO),
                  wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(result, wxNO);
}

TEST(WindowTestSupport, ToolkitAssertsAreTestFailures)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("checked"), "checked");
}

TEST(WindowTestSupport, TempWorkingDirectoryIsFreshAndRemoved)
{
    const wxString before = wxGetCwd();
    wxString inside;
    {
        TempWorkingDirectory directory;
        inside = directory.path();
        EXPECT_EQ(wxGetCwd(), inside);
        EXPECT_FALSE(wxFileExists("kalvit.ini"));
        // A subfolder with a file shows that the removal reaches nested contents.
        wxFileName::Mkdir("sub");
        wxFile("sub/file", wxFile::write).Write("x");
    }
    EXPECT_EQ(wxGetCwd(), before);
    EXPECT_FALSE(wxDirExists(inside));
}

TEST(WindowTestSupport, DestroyedFramesAreGoneAfterTheWait)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Temporary");
    frame->Show();
    DestroyAndWait(frame);
    EXPECT_FALSE(wxTopLevelWindows.Find(frame));
}

} // namespace
