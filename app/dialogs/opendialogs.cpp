#include "app/dialogs/opendialogs.h"

#include <algorithm>
#include <utility>

#include <wx/dialog.h>

#include "app/dialogs/nativedialog.h"

OpenDialogs::OpenDialogs()
{
    Register();
}

OpenDialogs::~OpenDialogs()
{
    Unregister();
}

void OpenDialogs::CancelAll()
{
    cancelling = true;
    // The innermost first: a dialog's loop returns only after the loops opened inside it.
    for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog)
    {
        if ((*dialog)->IsModal())
            (*dialog)->EndModal(wxID_CANCEL);
        else
            CancelNativeDialog(**dialog);
    }
}

void OpenDialogs::SetWhenClosed(std::function<void()> call)
{
    whenClosed = std::move(call);
}

int OpenDialogs::Enter(wxDialog* dialog)
{
    if (cancelling)
        return wxID_CANCEL;
    open.push_back(dialog);
    return wxID_NONE;
}

void OpenDialogs::Exit(wxDialog* dialog)
{
    // Also called for the dialogs that another hook answered before this one saw them.
    const auto found = std::find(open.begin(), open.end(), dialog);
    if (found == open.end())
        return;
    open.erase(found);
    if (whenClosed)
        whenClosed();
}
