#pragma once

#include <wx/event.h>
#include <wx/window.h>

// Where a context menu opens, in the window's client coordinates: at the event's screen position,
// or, when the menu was asked for from the keyboard, at half the window's full size.
wxPoint ContextMenuPoint(const wxWindow& window, const wxContextMenuEvent& event);
