/*
 * Signals a whole process group by passing kill the negated leader.
 */
#include "documents/workbook/signalgroup.h"

#include <csignal>

bool SignalGroup(pid_t leader, int signal)
{
    return leader >= 2 && kill(-leader, signal) == 0;
}
