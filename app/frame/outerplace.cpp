/*
 * Asks GTK for the window manager's frame rectangle of a mapped window, and falls back to the
 * toolkit's own position otherwise.
 */
#include "app/frame/outerplace.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

wxPoint OuterPlace(const wxTopLevelWindow& window)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    // A window that has not yet been realized has no GdkWindow.
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!shown || !gtk_widget_get_mapped(widget))
        return window.GetPosition();
    GdkRectangle outer;
    // The frame extents include the decoration that the window manager adds.
    gdk_window_get_frame_extents(shown, &outer);
    return wxPoint(outer.x, outer.y);
}
