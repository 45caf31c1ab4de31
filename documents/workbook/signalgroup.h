#pragma once

#include <sys/types.h>

// Sends signal to every process of the group that leader leads. A leader below 2 is refused and
// nothing is sent: kill(0, ...) would reach the caller's own group (in a test, the test program
// with its runner and script), kill(-1, ...) every process the user may signal. False then, and
// when the group is gone.
bool SignalGroup(pid_t leader, int signal);
