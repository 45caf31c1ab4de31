#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace delvo_nexil
{

enum class SerialParity
{
    None,
    Even,
    Odd,
    Mark,
    Space,
};

enum class SerialStopBits
{
    One,
    OneAndHalf,
    Two,
};

enum class SerialDtr
{
    Inactive,
    Active,
    Handshake,
};

// The line state of a serial device as the port configures it.
struct SerialLine
{
    std::uint32_t baudRate = 0;
    int dataBits = 8;
    bool parityCheck = false;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    bool ctsOutputFlow = false;
    SerialDtr dtr = SerialDtr::Inactive;
    bool xonXoffOutput = false;
    bool xonXoffInput = false;
};

// How long one read or write may take, in milliseconds; 0 leaves that limit off.
struct SerialTimeouts
{
    // Longest gap between two received bytes once the first has arrived.
    int readInterval = 0;
    int readPerByte = 0;
    int readConstant = 0;
    int writePerByte = 0;
    int writeConstant = 0;
};

// The operating system's side of a serial port. Every operation reports failure instead of
// raising; none of them is synchronised, and none ends early because a caught signal interrupted
// it.
class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    // Opens the named device for reading and writing, refusing any other user while it is open;
    // a name that is no terminal is refused, and a name that is no character device is not even
    // opened.
    virtual bool Open(const std::string& name) = 0;
    // The line state the device has now.
    virtual bool GetLine(SerialLine& line) = 0;
    virtual bool ApplyLine(const SerialLine& line) = 0;
    virtual void ApplyTimeouts(const SerialTimeouts& timeouts) = 0;
    // Blocks until count bytes have arrived or a read time-out ends it; the number read, 0 on
    // failure.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // True when every byte went out within the write time-out.
    virtual bool Write(const void* bytes, std::size_t count) = 0;
    // Waits until every written byte has left the device.
    virtual bool Drain() = 0;
    // Throws away every received byte not yet read, without waiting: answers are not matched to
    // requests, so one that arrives after its request gave up would pass for a later answer.
    // False when the input cannot be emptied (a hung-up line).
    virtual bool DiscardInput() = 0;
    // True when a received byte waits to be read, or arrives within timeoutMs (0: only look);
    // false also when the line has hung up. A caught signal does not shorten the wait.
    virtual bool WaitForInput(int timeoutMs) = 0;
    // Clears the device's error state; the operating system's status.
    virtual int ClearErrors() = 0;
    virtual void Close() = 0;
};

// The serial device of this operating system, closed.
std::unique_ptr<SerialDevice> CreateSerialDevice();

} // namespace delvo_nexil
