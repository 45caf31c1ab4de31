#pragma once

#include "documents/workbook/workbookprompts.h"

class wxWindow;

// The calculation workbook's windows as the toolkit's message box and save dialog.
class WxWorkbookPrompts : public WorkbookPrompts
{
public:
    // The save dialog's parent.
    explicit WxWorkbookPrompts(wxWindow* parent) : parent(parent) {}

    void ShowError(const wxString& text) override;
    wxString AskSaveAsFileName(const wxString& folder, const wxString& proposedName) override;

private:
    wxWindow* parent;
};
