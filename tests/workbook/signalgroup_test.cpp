#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "documents/workbook/signalgroup.h"

namespace
{

// Signal 0 only asks whether a signal could be sent: had any of these reached kill(), it would
// have answered yes for this test's own group or for init.
TEST(SignalGroup, RefusesTheCallersOwnGroupAndEveryProcess)
{
    for (const pid_t leader : {pid_t{0}, pid_t{1}, pid_t{-1}, -getpid()})
        EXPECT_FALSE(SignalGroup(leader, 0)) << leader;
}

TEST(SignalGroup, ReachesAGroupOfItsOwn)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t leader = fork();
    ASSERT_GE(leader, 0);
    if (leader == 0)
    {
        setpgid(0, 0);
        char byte = 1;
        (void)write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    setpgid(leader, leader);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);

    EXPECT_TRUE(SignalGroup(leader, SIGKILL));
    int status = 0;
    ASSERT_EQ(waitpid(leader, &status, 0), leader);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(SignalGroup(leader, 0)) << "the group is gone";
}

} // namespace
