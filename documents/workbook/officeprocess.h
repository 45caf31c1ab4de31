#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

// One run of the office program in a process group of its own, under this program's file mask. The
// program is killed when the thread that started it ends, so start it from the thread that lives as
// long as the program (the GUI thread): no office outlives a program that crashed.
class OfficeProcess
{
public:
    OfficeProcess() = default;
    // Ends the group and reaps the program.
    ~OfficeProcess();

    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Starts program with the arguments (after its own name) and this process's environment with
    // the given "NAME=value" entries added; a program still running is ended first. False when
    // no process could be made; a program that cannot be run exits at once with code 127.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment);
    // True until the program has exited; it is reaped then, with what is left of its group.
    bool IsRunning();
    // The code with which the program exited by itself; -1 while it runs, after a signal ended
    // it and before any start.
    int ExitCode() const { return exitCode; }
    // Kills every process of the group at once; safe on any thread.
    void KillGroup();
    // Gives the program up to limit to exit by itself, then asks the group to end, then kills
    // it; reaps the program.
    void End(std::chrono::milliseconds limit);
    // The paths of the Unix sockets on which the program listens; none when it does not run.
    std::vector<std::string> ListeningSockets() const;
    // The program's resident memory in bytes; 0 when it does not run.
    std::size_t ResidentSize() const;
    // The program's process id, which is also its group's; 0 when none runs.
    pid_t Id() const { return pid; }

private:
    // Waits up to limit for the program to exit; reaps it and its group then.
    bool WaitForExit(std::chrono::milliseconds limit);

    std::atomic<pid_t> pid{0};
    int exitCode = -1;
    // The program's file, its links resolved.
    std::string image;
};
