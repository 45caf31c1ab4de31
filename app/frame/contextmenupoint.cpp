/*
 * Chooses where a context menu opens, for the mouse or for the keyboard.
 */
#include "app/frame/contextmenupoint.h"

wxPoint ContextMenuPoint(const wxWindow& window, const wxContextMenuEvent& event)
{
    const wxPoint position = event.GetPosition();
    // Keyboard requests carry wxDefaultPosition. For a 400x300 window the menu opens at (200,150).
    if (position == wxDefaultPosition)
        return wxPoint(window.GetSize().GetWidth() / 2, window.GetSize().GetHeight() / 2);
    return window.ScreenToClient(position);
}
