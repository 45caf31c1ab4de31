#pragma once

#include <termios.h>

#include "device/serialdevice.h"

namespace delvo_nexil
{

// A port name as a device path: a name with "/" is a path, "COMn" (any case, n from 1) is
// /dev/ttyS<n-1>, any other name lies in /dev.
std::string SerialDevicePath(const std::string& name);

// Sets the raw mode and the line of the given settings in attributes; false for a baud rate that
// termios cannot express, leaving attributes as they were.
bool LineToTermios(const SerialLine& line, termios& attributes);
SerialLine LineFromTermios(const termios& attributes);

// A terminal device through termios. The line runs raw; an exclusive flock together with
// TIOCEXCL keeps every other user out while it is open.
class PosixSerialDevice : public SerialDevice
{
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override;

    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool Open(const std::string& name) override;
    bool GetLine(SerialLine& line) override;
    bool ApplyLine(const SerialLine& line) override;
    void ApplyTimeouts(const SerialTimeouts& timeouts) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* bytes, std::size_t count) override;
    bool Drain() override;
    bool DiscardInput() override;
    bool WaitForInput(int timeoutMs) override;
    int ClearErrors() override;
    void Close() override;

private:
    int fd = -1;
    SerialTimeouts timeouts;
};

} // namespace delvo_nexil
