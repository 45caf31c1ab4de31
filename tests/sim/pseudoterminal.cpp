/*
 * Implements the PseudoTerminal pair with POSIX calls. The constructor opens and unlocks a master,
 * opens the slave once and sets it raw. The master is made non-blocking, so Send and Receive wait
 * through poll with a deadline instead of blocking in write or read. Construction failures close
 * whatever was opened and throw std::runtime_error carrying errno's text. HangUp closes only the
 * master and marks it -1, so the destructor's second call closes nothing.
 */
#include "tests/sim/pseudoterminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kalvit_test
{

namespace
{

// The message reads errno at throw time, so callers that close descriptors first must put errno
// back before calling.
[[noreturn]] void Fail(const char* what)
{
    throw std::runtime_error(std::string("pseudo-terminal: ") + what + ": " + std::strerror(errno));
}

using Clock = std::chrono::steady_clock;

// Clamps to 0 once the deadline has passed, so poll returns at once instead of waiting without
// limit on a negative timeout.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd < 0)
        Fail("posix_openpt");
    char name[128];
    if (grantpt(masterFd) != 0 || unlockpt(masterFd) != 0 ||
        ptsname_r(masterFd, name, sizeof name) != 0)
    {
        // close may change errno, so it is saved and restored for Fail's message.
        const int saved = errno;
        close(masterFd);
        errno = saved;
        Fail("grantpt/unlockpt/ptsname");
    }
    slavePath = name;
    // Non-blocking, so an empty master makes read return EAGAIN instead of stalling Receive or
    // Discard.
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);

    slaveFd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slaveFd < 0 || tcgetattr(slaveFd, &raw) != 0)
    {
        const int saved = errno;
        if (slaveFd >= 0)
            close(slaveFd);
        close(masterFd);
        errno = saved;
        Fail("open slave");
    }
    cfmakeraw(&raw);
    // On top of cfmakeraw, CLOCAL ignores the modem control lines and CREAD enables the receiver.
    raw.c_cflag |= CLOCAL | CREAD;
    tcsetattr(slaveFd, TCSANOW, &raw);
}

PseudoTerminal::~PseudoTerminal()
{
    close(slaveFd);
    HangUp();
}

void PseudoTerminal::Send(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (size > 0)
    {
        const ssize_t written = write(masterFd, bytes, size);
        if (written > 0)
        {
            bytes += written;
            size -= static_cast<std::size_t>(written);
            continue;
        }
        // EAGAIN (buffer full) and EINTR (interrupted) fall through to poll; any other error
        // throws.
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            Fail("write to master");
        pollfd waiting{masterFd, POLLOUT, 0};
        // The one-second deadline is set once for the whole call, so a series of partial writes
        // shares it.
        if (poll(&waiting, 1, MillisecondsLeft(deadline)) == 0)
            throw std::runtime_error("pseudo-terminal: the line stays blocked");
    }
}

std::vector<std::uint8_t> PseudoTerminal::Receive(std::size_t maxBytes, int timeoutMs)
{
    std::vector<std::uint8_t> received;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (received.size() < maxBytes)
    {
        std::uint8_t chunk[512];
        // Reads in chunks of at most 512 bytes and never asks for more than maxBytes in all.
        const std::size_t wanted = std::min(sizeof chunk, maxBytes - received.size());
        const ssize_t got = read(masterFd, chunk, wanted);
        if (got > 0)
        {
            received.insert(received.end(), chunk, chunk + got);
            continue;
        }
        // EIO means no slave is open; the kept slave descriptor makes that a real fault.
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            break;
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            break;
        pollfd waiting{masterFd, POLLIN, 0};
        // poll's result is not checked: the next read finds out what arrived, and the deadline
        // check ends the loop.
        poll(&waiting, 1, left);
    }
    return received;
}

void PseudoTerminal::Discard()
{
    std::uint8_t chunk[512];
    // Stops at the first read that returns 0 or fails, which on the non-blocking master includes
    // EAGAIN once nothing waits.
    while (read(masterFd, chunk, sizeof chunk) > 0)
    {
    }
}

void PseudoTerminal::HangUp()
{
    if (masterFd < 0)
        return;
    close(masterFd);
    masterFd = -1;
}

} // namespace kalvit_test
