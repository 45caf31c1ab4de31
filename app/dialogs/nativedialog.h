#pragma once

class wxDialog;

// Ends a dialog that the desktop runs itself (a message box on GTK), as its Cancel button would.
// False when the dialog is not one.
bool CancelNativeDialog(wxDialog& dialog);
