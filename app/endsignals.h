#pragma once

// Makes SIGTERM (the end of the desktop session), SIGHUP and SIGINT end the program in order:
// the toolkit's handler of these signals only notes them and wakes the event loop, which then
// asks every main frame to end without questions (MainFrame::EndWithoutQuestions). The settings
// are saved as after Exit. False when a handler could not be installed.
bool HandleEndSignals();

// The signals' own handling again, as before HandleEndSignals.
void RestoreEndSignals();
