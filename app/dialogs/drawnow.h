#pragma once

class wxWindow;

// Returns once the display shows the window as it stands now. The toolkit draws a change only at
// its next frame, from the event loop, so work that blocks the loop right after it would leave
// the change unseen meanwhile. Only the toolkit's own events are handled meanwhile, never the
// operator's input; a window that is not on the screen returns at once.
void DrawNow(wxWindow& window);
