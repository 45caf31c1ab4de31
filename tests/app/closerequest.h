#pragma once

#include <string>

// Sends the X window the request that its close box sends (WM_DELETE_WINDOW): the close of an
// operator, with no keys that would go to whichever window of the display has the focus. The
// display is the environment's unless one is named. False when the display cannot be opened.
bool SendCloseRequest(unsigned long window, const std::string& display = std::string());
