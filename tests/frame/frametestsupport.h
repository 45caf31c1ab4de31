#pragma once

#include "tests/windowtest/windowtest.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

class MainFrame;

// Answers a text entry with answer and code, noting the caption and the proposed text.
class TextEntryAnswer : public wxExpectModalBase<wxTextEntryDialog, TextEntryAnswer>
{
public:
    struct Seen
    {
        wxString caption;
        wxString proposed;
    };

    TextEntryAnswer(const wxString& answer, int code, Seen* seen = nullptr)
        : answer(answer), code(code), seen(seen)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        if (seen)
            *seen = {dialog->GetTitle(), dialog->GetValue()};
        dialog->SetValue(answer);
        return code;
    }

private:
    wxString answer;
    int code;
    Seen* seen;
};

// Answers a message box with code (wxID_YES, wxID_NO, wxID_OK), noting its text and caption.
class MessageAnswer : public wxExpectModalBase<wxMessageDialog, MessageAnswer>
{
public:
    struct Seen
    {
        wxString message;
        wxString caption;
        long style = 0;
    };

    MessageAnswer(int code, Seen* seen) : code(code), seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *seen = {dialog->GetMessage(), dialog->GetTitle(), dialog->GetMessageDialogStyle()};
        return code;
    }

private:
    int code;
    Seen* seen;
};

// Answers a message box with code, noting its text and whether the frame was busy meanwhile, as
// it is while Open asks its own question.
class AnswerNotingWork : public wxExpectModalBase<wxMessageDialog, AnswerNotingWork>
{
public:
    AnswerNotingWork(int code, const MainFrame& frame, MessageAnswer::Seen* seen, bool* busy)
        : code(code), frame(frame), seen(seen), busy(busy)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    int code;
    const MainFrame& frame;
    MessageAnswer::Seen* seen;
    bool* busy;
};

// Shows the frame and yields until it stands on the screen as the operator sees it, at its built
// size with the current tab over the notebook's page area, for at most 30 s; false when the bound
// passed first. Under a window manager the toolkit maps a new frame only once the manager has
// answered, and the frame passes through smaller sizes on the way.
bool ShowLaidOut(MainFrame& frame);

// A main frame, shown and laid out, for one test; destroyed without its close question at the end.
class FrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Sends a menu command to the frame as the menu bar or an accelerator does.
    void Command(int id);
    // Adds tabs through the New command until the frame has count tabs.
    void AddTabsUpTo(int count);

    MainFrame* frame = nullptr;
};
