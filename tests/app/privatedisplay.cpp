#include "tests/app/privatedisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/spawn.h"

// Kept apart: the X headers define macros that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{

constexpr std::chrono::seconds StartBound(15);

// Their complaints (a display number in use, a missing menu file) are no test's concern.
pid_t SpawnQuiet(std::vector<std::string> arguments,
                 const std::vector<std::pair<std::string, std::string>>& variables = {})
{
    return Spawn(std::move(arguments), EnvironmentWith(variables), "/dev/null", "/dev/null");
}

void End(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The display number that Xvfb writes to fd once it accepts connections; empty after the bound.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + StartBound;
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return number;
        number += c;
    }
    return std::string();
}

// True once a window manager has announced itself on the display's root window.
bool ManagerRunning(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    const bool running =
        XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data)
        XFree(data);
    XCloseDisplay(connection);
    return running;
}

} // namespace

PrivateDisplay::PrivateDisplay(bool withWindowManager)
{
    int channel[2];
    if (pipe(channel) != 0)
        return;
    // Without -noreset the server resets whenever its last client leaves, and refuses whoever
    // connects meanwhile: a program that starts after another ended, or a window manager that
    // starts after a check that none runs yet.
    server = SpawnQuiet({"Xvfb", "-displayfd", std::to_string(channel[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    close(channel[1]);
    const std::string number = server > 0 ? ReadDisplayNumber(channel[0]) : std::string();
    close(channel[0]);
    if (number.empty())
        return;
    const std::string display = ":" + number;
    if (withWindowManager)
    {
        // The manager's settings and files stay in a folder of its own, out of the user's.
        char pattern[] = "/tmp/kalvit-manager-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        managerHome = pattern;
        manager = SpawnQuiet({"openbox", "--sm-disable"}, {{"DISPLAY", display},
                                                           {"HOME", managerHome},
                                                           {"XDG_CONFIG_HOME", managerHome},
                                                           {"XDG_CACHE_HOME", managerHome},
                                                           {"XDG_DATA_HOME", managerHome}});
        const auto deadline = std::chrono::steady_clock::now() + StartBound;
        while (!ManagerRunning(display))
        {
            if (manager <= 0 || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    name = display;
}

PrivateDisplay::~PrivateDisplay()
{
    End(manager);
    End(server);
    if (!managerHome.empty())
        std::filesystem::remove_all(managerHome);
}
