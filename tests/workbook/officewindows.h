#pragma once

#include <set>

#include <sys/types.h>

// The top-level windows that the office of process shows on the display, as X window ids; none
// without a display.
std::set<unsigned long> OfficeWindows(pid_t office);
