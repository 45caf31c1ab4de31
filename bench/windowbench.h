#pragma once

// The toolkit's windows in a benchmark's child process, set up as the program has them after its
// start: the compiled-in resource registered and the "C" numeric locale. Run under a display
// (xvfb-run).

class wxTopLevelWindow;

// False when there is no display.
bool StartWindows();
// Shows the window and handles events until it is on the screen (at most 5 s).
bool ShowAndWait(wxTopLevelWindow& window);
// Handles the pending events and the idle time once.
void YieldOnce();

class wxFrame;
class wxListCtrl;

// A bare frame of the main frame's size: a notebook whose one page stacks two report lists of
// single selection, sized as a tab's series and measures lists, the first with eight columns,
// the second with four.
wxFrame* NewBareFrame(wxListCtrl*& seriesList, wxListCtrl*& measuresList);
