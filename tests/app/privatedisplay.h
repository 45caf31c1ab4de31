#pragma once

#include <sys/types.h>

#include <string>

// An X server of the test's own (Xvfb), with a window manager (openbox) when asked for, so that
// the keys a test presses and the windows it opens touch nothing else on the machine. The server
// and the manager end with the object.
class PrivateDisplay
{
public:
    explicit PrivateDisplay(bool withWindowManager);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server (or the manager asked for) did not start.
    const std::string& Name() const { return name; }

private:
    pid_t server = -1;
    pid_t manager = -1;
    std::string managerHome;
    std::string name;
};
