#pragma once

#include <functional>
#include <vector>

#include <wx/modalhook.h>

class wxDialog;

// The modal dialogs and message boxes that are open, innermost last, for a program that has to end
// while one of them waits for an answer: each is answered as Cancel (what its close box answers),
// and once that was asked, every dialog that would still open is answered so at once.
class OpenDialogs : public wxModalDialogHook
{
public:
    OpenDialogs();
    ~OpenDialogs() override;
    OpenDialogs(const OpenDialogs&) = delete;
    OpenDialogs& operator=(const OpenDialogs&) = delete;

    bool AnyOpen() const { return !open.empty(); }
    // Ends every open dialog as Cancel, and from now on every one that opens.
    void CancelAll();
    // Called each time a dialog has closed.
    void SetWhenClosed(std::function<void()> call);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxDialog*> open;
    bool cancelling = false;
    std::function<void()> whenClosed;
};
