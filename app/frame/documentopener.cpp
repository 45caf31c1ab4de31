#include "app/frame/documentopener.h"

#include <wx/log.h>
#include <wx/utils.h>

void OpenDocument(const wxString& path)
{
    // The path is one argument of the opener, never a command line, so no shell reads it.
    const wxString opener = "xdg-open";
    const wchar_t* const arguments[] = {opener.wc_str(), path.wc_str(), nullptr};
    wxLogNull quiet;
    wxExecute(arguments, wxEXEC_ASYNC);
}
