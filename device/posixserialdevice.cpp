#include "device/posixserialdevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <strings.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace delvo_nexil
{

namespace
{

const struct
{
    std::uint32_t rate;
    speed_t code;
} kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

const struct
{
    int bits;
    tcflag_t size;
} kDataBits[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};

using Clock = std::chrono::steady_clock;

// The time to wait for a deadline in whole milliseconds, rounded up so that a wait never ends
// before it; 0 once the deadline has passed.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

// A deadline of constant plus perByte * count milliseconds from now; none when both are 0.
bool TotalDeadline(int constant, int perByte, std::size_t count, Clock::time_point& deadline)
{
    if (constant <= 0 && perByte <= 0)
        return false;
    deadline = Clock::now() + std::chrono::milliseconds(constant) +
               std::chrono::milliseconds(perByte) * count;
    return true;
}

// Makes the call again while a caught signal interrupts it: a signal never ends an operation of
// the line early, whatever the handler's flags.
template <typename Call> auto Uninterrupted(Call call)
{
    for (;;)
    {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

// False when the time-out (negative: none) ran out or the device hung up or failed first. A hung-up
// terminal polls readable for ever, so a hang-up or an error outweighs the events.
bool WaitFor(int fd, short events, int timeoutMs)
{
    const bool bounded = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        pollfd waiting{fd, events, 0};
        const int ready = poll(&waiting, 1, bounded ? MillisecondsUntil(deadline) : -1);
        if (ready > 0)
            return (waiting.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0 &&
                   (waiting.revents & events) != 0;
        // An interrupted wait goes on for the time that is left.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

std::string SerialDevicePath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const std::string number = name.size() > 3 ? name.substr(3) : std::string();
    const bool isComName = strncasecmp(name.c_str(), "COM", 3) == 0 && !number.empty() &&
                           number.size() <= 9 && number[0] != '0' &&
                           number.find_first_not_of("0123456789") == std::string::npos;
    if (isComName)
        return "/dev/ttyS" + std::to_string(std::stoul(number) - 1);
    return "/dev/" + name;
}

bool LineToTermios(const SerialLine& line, termios& attributes)
{
    const auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                    [&](const auto& s) { return s.rate == line.baudRate; });
    const auto size = std::find_if(std::begin(kDataBits), std::end(kDataBits),
                                   [&](const auto& d) { return d.bits == line.dataBits; });
    if (speed == std::end(kSpeeds) || size == std::end(kDataBits))
        return false;

    termios t = attributes;
    // Binary line: no echo, no line editing, no character translation, no signals.
    cfmakeraw(&t);
    t.c_iflag &= ~(IXOFF | IXANY | INPCK | IGNPAR);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | size->size;
    // Reads return at once; the time-outs are kept by polling.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    switch (line.parity)
    {
    case SerialParity::None:
        break;
    case SerialParity::Even:
        t.c_cflag |= PARENB;
        break;
    case SerialParity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialParity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (line.parityCheck)
        t.c_iflag |= INPCK;
    // One and a half stop bits exist only with five data bits, where a UART sends them for CSTOPB.
    if (line.stopBits != SerialStopBits::One)
        t.c_cflag |= CSTOPB;
    if (line.ctsOutputFlow)
        t.c_cflag |= CRTSCTS;
    if (line.xonXoffOutput)
        t.c_iflag |= IXON;
    if (line.xonXoffInput)
        t.c_iflag |= IXOFF;

    cfsetispeed(&t, speed->code);
    cfsetospeed(&t, speed->code);
    attributes = t;
    return true;
}

SerialLine LineFromTermios(const termios& attributes)
{
    SerialLine line;
    const speed_t code = cfgetospeed(&attributes);
    const auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                    [&](const auto& s) { return s.code == code; });
    line.baudRate = speed == std::end(kSpeeds) ? 0 : speed->rate;
    const tcflag_t cflag = attributes.c_cflag;
    for (const auto& size : kDataBits)
        if ((cflag & CSIZE) == size.size)
            line.dataBits = size.bits;
    line.parityCheck = (attributes.c_iflag & INPCK) != 0;
    if (cflag & PARENB)
    {
        if (cflag & CMSPAR)
            line.parity = (cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
        else
            line.parity = (cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    }
    if (cflag & CSTOPB)
        line.stopBits = line.dataBits == 5 ? SerialStopBits::OneAndHalf : SerialStopBits::Two;
    line.ctsOutputFlow = (cflag & CRTSCTS) != 0;
    line.xonXoffOutput = (attributes.c_iflag & IXON) != 0;
    line.xonXoffInput = (attributes.c_iflag & IXOFF) != 0;
    return line;
}

PosixSerialDevice::~PosixSerialDevice()
{
    Close();
}

bool PosixSerialDevice::Open(const std::string& name)
{
    Close();
    // Opening does something of its own to many a file that is no terminal (a FIFO's writer sees
    // a reader): only a character device is opened, and then checked to be a terminal.
    const std::string path = SerialDevicePath(name);
    struct stat status = {};
    if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    fd = Uninterrupted([&]
                       { return open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0)
        return false;
    // TIOCEXCL does not stop a privileged user; the lock does, between ports of this program.
    if (!isatty(fd) || Uninterrupted([&] { return flock(fd, LOCK_EX | LOCK_NB); }) != 0 ||
        Uninterrupted([&] { return ioctl(fd, TIOCEXCL); }) != 0)
    {
        close(fd);
        fd = -1;
        return false;
    }
    return true;
}

bool PosixSerialDevice::GetLine(SerialLine& line)
{
    termios attributes{};
    if (fd < 0 || Uninterrupted([&] { return tcgetattr(fd, &attributes); }) != 0)
        return false;
    line = LineFromTermios(attributes);
    int modemLines = 0;
    if (Uninterrupted([&] { return ioctl(fd, TIOCMGET, &modemLines); }) == 0 &&
        (modemLines & TIOCM_DTR))
        line.dtr = SerialDtr::Active;
    return true;
}

bool PosixSerialDevice::ApplyLine(const SerialLine& line)
{
    termios attributes{};
    if (fd < 0 || Uninterrupted([&] { return tcgetattr(fd, &attributes); }) != 0 ||
        !LineToTermios(line, attributes))
        return false;
    if (Uninterrupted([&] { return tcsetattr(fd, TCSANOW, &attributes); }) != 0)
        return false;
    // Linux has no DTR handshake: under CRTSCTS the receiver's flow runs on RTS, and DTR stays
    // raised. Terminals without modem lines (pseudo-terminals) refuse this, which is harmless.
    const int dtr = TIOCM_DTR;
    Uninterrupted(
        [&] { return ioctl(fd, line.dtr == SerialDtr::Inactive ? TIOCMBIC : TIOCMBIS, &dtr); });
    return true;
}

void PosixSerialDevice::ApplyTimeouts(const SerialTimeouts& applied)
{
    timeouts = applied;
}

std::size_t PosixSerialDevice::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    Clock::time_point total;
    const bool hasTotal = TotalDeadline(timeouts.readConstant, timeouts.readPerByte, count, total);
    Clock::time_point gapEnd;
    std::size_t got = 0;
    bool polledReadable = false;
    while (fd >= 0 && got < count)
    {
        const ssize_t n = read(fd, bytes + got, count - got);
        if (n > 0)
        {
            got += static_cast<std::size_t>(n);
            gapEnd = Clock::now() + std::chrono::milliseconds(timeouts.readInterval);
            polledReadable = false;
            continue;
        }
        // A raw terminal with VMIN and VTIME 0 answers 0 when nothing waits. A hung-up line
        // (the other side gone, an adapter pulled out) also answers 0, yet polls readable for
        // ever: 0 after a readable poll ends the read instead of polling again.
        if (n == 0 && polledReadable)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            break;
        int wait = hasTotal ? MillisecondsUntil(total) : -1;
        if (got > 0 && timeouts.readInterval > 0)
        {
            const int gapLeft = MillisecondsUntil(gapEnd);
            wait = wait < 0 ? gapLeft : std::min(wait, gapLeft);
        }
        if (wait == 0)
            break;
        if (!WaitFor(fd, POLLIN, wait))
            break;
        polledReadable = true;
    }
    return got;
}

bool PosixSerialDevice::Write(const void* bytes, std::size_t count)
{
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    Clock::time_point total;
    const bool hasTotal =
        TotalDeadline(timeouts.writeConstant, timeouts.writePerByte, count, total);
    std::size_t written = 0;
    while (written < count)
    {
        if (fd < 0)
            return false;
        const ssize_t n = write(fd, data + written, count - written);
        if (n > 0)
        {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        const int wait = hasTotal ? MillisecondsUntil(total) : -1;
        if (wait == 0 || !WaitFor(fd, POLLOUT, wait))
            return false;
    }
    return true;
}

bool PosixSerialDevice::Drain()
{
    return fd >= 0 && Uninterrupted([&] { return tcdrain(fd); }) == 0;
}

bool PosixSerialDevice::DiscardInput()
{
    // Empties the terminal's whole input queue, bytes not yet handed to the line discipline too.
    // A hung-up terminal refuses it.
    return fd >= 0 && Uninterrupted([&] { return tcflush(fd, TCIFLUSH); }) == 0;
}

bool PosixSerialDevice::WaitForInput(int timeoutMs)
{
    return fd >= 0 && WaitFor(fd, POLLIN, timeoutMs);
}

int PosixSerialDevice::ClearErrors()
{
    // A terminal reports line errors in the data stream and keeps no error state that stops
    // reading or writing, so there is nothing to clear.
    return fd >= 0 ? 1 : 0;
}

void PosixSerialDevice::Close()
{
    if (fd < 0)
        return;
    Uninterrupted([&] { return ioctl(fd, TIOCNXCL); });
    // Not made again when interrupted: the descriptor is gone either way.
    close(fd);
    fd = -1;
}

std::unique_ptr<SerialDevice> CreateSerialDevice()
{
    return std::make_unique<PosixSerialDevice>();
}

} // namespace delvo_nexil
