#include "app/dialogs/nativedialog.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>

bool CancelNativeDialog(wxDialog& dialog)
{
    // A message box on GTK runs its own loop, which ends only on a response of the dialog.
    GtkWidget* widget = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!widget || !GTK_IS_DIALOG(widget))
        return false;
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    return true;
}
