#include "app/dialogs/drawnow.h"

#include <chrono>

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{

// A frame comes within a few milliseconds; far beyond that the window is taken as not drawn.
constexpr std::chrono::seconds DrawBound(2);
constexpr unsigned long PollMs = 2;

gboolean NoteDrawn(GtkWidget*, cairo_t*, gpointer drawn)
{
    *static_cast<bool*>(drawn) = true;
    return FALSE;
}

} // namespace

void DrawNow(wxWindow& window)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!widget || !loop || !gtk_widget_is_drawable(widget))
        return;
    bool drawn = false;
    const gulong handler = g_signal_connect_after(widget, "draw", G_CALLBACK(NoteDrawn), &drawn);
    gtk_widget_queue_draw(widget);
    const auto deadline = std::chrono::steady_clock::now() + DrawBound;
    while (!drawn && std::chrono::steady_clock::now() < deadline)
    {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        if (!drawn)
            wxMilliSleep(PollMs);
    }
    g_signal_handler_disconnect(widget, handler);
    // What was drawn reaches the display before the caller blocks.
    gdk_display_sync(gtk_widget_get_display(widget));
}
