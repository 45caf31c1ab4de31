/*
 * Helpers for tests that run real wx windows in the test process. A modal hook turns dialogs
 * nobody expected into a test failure and a cancel. A file-dialog expectation records what the
 * dialog showed and answers with a given path. YieldUntil runs the event loop until a condition
 * holds or a bound passes, and the waits for a window's destruction and a plain delay are built on
 * it. A temporary directory serves as the working directory for one scope.
 */
#include "tests/windowtest/windowtest.h"

#include "device/exception.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <stdlib.h>

#include <thread>

WindowTestDialogHook::WindowTestDialogHook(const char* file, int line, const char* function)
    : wxTestingModalHook(file, line, function), file(file), line(line)
{
}

int WindowTestDialogHook::Enter(wxDialog* dialog)
{
    // The stock hook lets an unexpected dialog really show, and the test would wait forever.
    const int result = wxTestingModalHook::Enter(dialog);
    // wxID_NONE means no expectation took the dialog; returning cancel closes it.
    return result == wxID_NONE ? wxID_CANCEL : result;
}

void WindowTestDialogHook::ReportFailure(const wxString& message)
{
    // The failure is reported at the file and line the hook was created with, not here.
    ADD_FAILURE_AT(file, line) << message.utf8_string();
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    if (seen)
        *seen = {dialog->GetMessage(), dialog->GetDirectory(), dialog->GetFilename(),
                 dialog->GetWildcard(), dialog->GetFilterIndex()};
    if (path.empty())
        return wxID_CANCEL;
    // The desktop's chooser takes the path in the background.
    dialog->SetPath(path);
    // The dialog takes the path in the background, so the event loop must run until GetPath
    // reports it; otherwise the test's code could read the old path.
    EXPECT_TRUE(YieldUntil([&] { return dialog->GetPath() == path; }))
        << "the file dialog did not take " << path.utf8_string();
    return wxID_OK;
}

wxString ExchangeErrorText(std::uint32_t code)
{
    return wxString::Format("Error in data exchange! Reason is %s",
                            delvo_nexil::Exception("test", 0, code).GetMessage());
}

bool YieldUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is checked before the first yield, so one that already holds returns true at
    // once.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Passing true makes a nested call return at once rather than fail.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void YieldFor(std::chrono::milliseconds duration)
{
    // A condition that never holds makes this run the event loop for the whole duration.
    YieldUntil([] { return false; }, duration);
}

void DestroyAndWait(wxWindow* window)
{
    // Read before Destroy, because a child window may already be deleted when Destroy returns.
    const bool topLevel = window->IsTopLevel();
    window->Destroy();
    if (topLevel)
    {
        // Top-level windows are deleted later by the event loop. The pointer is only compared with
        // the list's entries and never dereferenced.
        EXPECT_TRUE(YieldUntil([window] { return !wxTopLevelWindows.Find(window); }))
            << "a destroyed top-level window is still alive";
    }
}

TempWorkingDirectory::TempWorkingDirectory() : previous(wxGetCwd())
{
    wxString pattern = wxFileName::GetTempDir() + "/kalvit-test-XXXXXX";
    wxCharBuffer buffer = pattern.fn_str();
    // mkdtemp replaces the XXXXXX in the buffer with the name it created.
    if (!mkdtemp(buffer.data()))
    {
        ADD_FAILURE() << "cannot create a temporary directory under " << pattern.utf8_string();
        // The directory stays empty, so the destructor only restores the working directory and
        // deletes nothing.
        return;
    }
    directory = wxString(buffer);
    wxSetWorkingDirectory(directory);
}

TempWorkingDirectory::~TempWorkingDirectory()
{
    // The working directory is restored before the temporary one is deleted, so the process no
    // longer sits inside the directory it removes.
    wxSetWorkingDirectory(previous);
    if (!directory.empty())
        wxFileName::Rmdir(directory, wxPATH_RMDIR_RECURSIVE);
}
