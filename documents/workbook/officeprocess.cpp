#include "documents/workbook/officeprocess.h"

#include "documents/workbook/signalgroup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

// What the child does between fork and exec may only use calls that are safe there: everything
// it needs is built before the fork.
[[noreturn]] void RunChild(pid_t parent, const char* program, char* const* argv, char* const* envp)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    // Ignored signals and the blocked mask would pass into the office.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &byDefault, nullptr);
    // The program's own descriptors (its serial port, its display connection) stay with it.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0)
    {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
    }
    close_range(3, ~0U, 0);
    execve(program, argv, envp);
    _exit(127);
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& added)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : added)
            replaced = replaced || own.compare(0, name.size(), name) == 0;
        if (!replaced)
            entries.push_back(text);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

} // namespace

OfficeProcess::~OfficeProcess()
{
    End(std::chrono::milliseconds(0));
}

bool OfficeProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment)
{
    End(std::chrono::milliseconds(0));
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envTexts = Environment(environment);
    const std::vector<char*> argv = Pointers(argvTexts);
    const std::vector<char*> envp = Pointers(envTexts);

    char* resolved = realpath(program.c_str(), nullptr);
    image = resolved != nullptr ? resolved : program;
    std::free(resolved);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        RunChild(parent, program.c_str(), argv.data(), envp.data());
    // Also here, so that the group exists before anyone signals it.
    setpgid(child, child);
    pid = child;
    exitCode = -1;
    return true;
}

bool OfficeProcess::IsRunning()
{
    return pid != 0 && !WaitForExit(std::chrono::milliseconds(0));
}

void OfficeProcess::KillGroup()
{
    SignalGroup(pid, SIGKILL);
}

void OfficeProcess::End(std::chrono::milliseconds limit)
{
    if (pid == 0)
        return;
    if (WaitForExit(limit))
        return;
    SignalGroup(pid, SIGTERM);
    if (WaitForExit(std::chrono::seconds(2)))
        return;
    KillGroup();
    WaitForExit(std::chrono::seconds(10));
}

std::vector<std::string> OfficeProcess::ListeningSockets() const
{
    const pid_t running = pid;
    std::vector<std::string> paths;
    if (running == 0)
        return paths;
    // Until the child has become the program, its descriptors are copies of this program's.
    const std::string process = "/proc/" + std::to_string(running);
    char executable[4096];
    const ssize_t length = readlink((process + "/exe").c_str(), executable, sizeof executable - 1);
    if (length <= 0 || std::string(executable, static_cast<size_t>(length)) != image)
        return paths;
    // The program's open sockets by their numbers ("socket:[123]")...
    const std::string descriptors = process + "/fd";
    std::set<unsigned long> inodes;
    if (DIR* folder = opendir(descriptors.c_str()))
    {
        while (const dirent* entry = readdir(folder))
        {
            char target[64];
            const ssize_t size =
                readlinkat(dirfd(folder), entry->d_name, target, sizeof target - 1);
            unsigned long inode = 0;
            if (size > 0)
            {
                target[size] = '\0';
                if (std::sscanf(target, "socket:[%lu]", &inode) == 1)
                    inodes.insert(inode);
            }
        }
        closedir(folder);
    }
    // ...and the table of the system's Unix sockets: "Num RefCount Protocol Flags Type St Inode
    // Path", the flag 0x10000 for one that listens.
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string number, references, protocol, type, state, path;
        unsigned long flags = 0;
        unsigned long inode = 0;
        fields >> number >> references >> protocol >> std::hex >> flags >> type >> state >>
            std::dec >> inode >> path;
        if (fields && (flags & 0x10000) != 0 && inodes.count(inode) != 0 && !path.empty() &&
            path[0] == '/')
            paths.push_back(path);
    }
    return paths;
}

std::size_t OfficeProcess::ResidentSize() const
{
    const pid_t running = pid;
    std::ifstream status("/proc/" + std::to_string(running) + "/status");
    std::string line;
    while (running != 0 && std::getline(status, line))
    {
        // "VmRSS:    123456 kB"
        if (line.compare(0, 6, "VmRSS:") == 0)
            return static_cast<std::size_t>(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
    }
    return 0;
}

bool OfficeProcess::WaitForExit(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    siginfo_t info;
    for (;;)
    {
        // Seen without reaping, so that the group id cannot be taken by another process before
        // what is left of the group is killed.
        std::memset(&info, 0, sizeof info);
        const int result = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == pid)
            break;
        if (result != 0 && errno != EINTR)
        {
            // Not our child any more (reaped elsewhere): nothing is left to wait for.
            pid = 0;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SignalGroup(pid, SIGKILL);
    exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
    waitpid(pid, nullptr, 0);
    pid = 0;
    return true;
}
