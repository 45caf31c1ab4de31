#pragma once

#include <sys/types.h>

// Sends signal to every process of the group that leader leads. A leader below 2 is refused and
// nothing is sent: as a group, 0 is the caller's own (in a test, the test program with its runner
// and script) and 1 would stand for every process the user may signal. False then, and when the
// group is gone.
bool SignalGroup(pid_t leader, int signal);
