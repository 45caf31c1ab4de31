#pragma once

#include <set>

#include <sys/types.h>

// The X library's display connection (Display), without its header's macros.
struct _XDisplay;

// The top-level windows that the display shows now, by the display's own list, as X window ids;
// with a process id, only the windows that name that process as theirs (_NET_WM_PID).
std::set<unsigned long> ViewableTopWindows(_XDisplay* display, pid_t process = 0);
