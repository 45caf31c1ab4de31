#pragma once

// Support for window tests: every test program of a window area links kalvit_windowtest, which
// brings the program's main() (do not link gtest_main). Include this header instead of
// <wx/testing.h>.
//
// What the main() sets up before the tests run:
// - a plain wxApp (not the program's App) under the display of the environment; its OnInit
//   registers every resource handler and the compiled-in resource (InitXmlResource). No
//   single-instance rule, no settings file: AppSettings keeps its constructed state, so a test
//   sets the fields it relies on;
// - the "C" numeric locale, as the program has after start-up;
// - toolkit asserts become test failures (no assert dialog);
// - log messages go to stderr (wxLogError shows no message box);
// - a modal-dialog hook for the whole run: a dialog that no wxTEST_DIALOG expects fails the
//   running test and is cancelled instead of shown, so no test waits on a person.
//   wxTEST_DIALOG uses WindowTestDialogHook, which reports through GoogleTest and likewise
//   cancels an unexpected dialog.
// - --gtest_list_tests needs no display.
//
// Helpers:
// - YieldUntil(condition, bound): runs the event loop (pending events and idle time) until the
//   condition holds or the bound passes; returns the condition's last value. The bound is for a
//   state that a busy machine may be slow to reach, not for a time that the test measures.
// - YieldFor(duration): runs the event loop for that long.
// - DestroyAndWait(window): Destroy() and yield until a top-level window is really gone.
// - ExpectFileDialog(path): a file dialog that ends with the path chosen, or cancelled for an
//   empty path. The path's folder must exist.
// - ExchangeErrorText(code): the message of a failed device operation with code's text.
// - ExpectMessage(text, answer): a message box that must show text, answered with the button
//   id answer (wxID_YES, wxID_NO, wxID_CANCEL, wxID_OK).
// - TempWorkingDirectory: a fresh empty directory made the working directory for the object's
//   lifetime, then removed with its contents (the settings file and the retry log of the
//   program go to the working directory). path() gives its absolute path.

#define wxTEST_DIALOG_HOOK_CLASS WindowTestDialogHook

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/testing.h>
#include <wx/window.h>

#include <chrono>
#include <cstdint>
#include <functional>

class WindowTestDialogHook : public wxTestingModalHook
{
public:
    WindowTestDialogHook(const char* file, int line, const char* function);

protected:
    int Enter(wxDialog* dialog) override;
    void ReportFailure(const wxString& message) override;

private:
    const char* file;
    int line;
};

// A message box with the given text, closed with the button id answer (wxID_YES and so on).
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const wxString& message, int answer) : message(message), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), message);
        return answer;
    }

private:
    wxString message;
    int answer;
};

// A file dialog answered with path (wxID_OK) or cancelled (an empty path); noted, when asked, are
// the folder and the file name it proposed and its message.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog>
{
public:
    struct Seen
    {
        wxString message;
        wxString folder;
        wxString name;
        wxString wildcard;
        int filterIndex = -1;
    };

    explicit ExpectFileDialog(const wxString& path, Seen* seen = nullptr) : path(path), seen(seen)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString path;
    Seen* seen;
};

// "Error in data exchange! Reason is %s" with the text of code: the report of a failed device
// operation.
wxString ExchangeErrorText(std::uint32_t code);

bool YieldUntil(const std::function<bool()>& condition,
                std::chrono::milliseconds bound = std::chrono::seconds(30));
void YieldFor(std::chrono::milliseconds duration);
void DestroyAndWait(wxWindow* window);

class TempWorkingDirectory
{
public:
    TempWorkingDirectory();
    ~TempWorkingDirectory();
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

    const wxString& path() const { return directory; }

private:
    wxString previous;
    wxString directory;
};
