/*
 * Wraps the platform's SerialDevice and records the line settings in its own fields. Each setter
 * stores its value even while the port is closed, and changes the device's line only when the port
 * is open. Open takes the device's current line, sets the baud rate and sizes on it, then replays
 * every stored setting through the setters and empties the input. Reads, writes and waits go
 * straight to the device, and each outcome is recorded in lastError.
 */
#include "device/serialport.h"

#include <algorithm>

#include "device/errorcode.h"
#include "device/ticks.h"

namespace delvo_nexil
{

namespace
{

// The time-outs every open port runs with, whatever SetTimeouts records.
const SerialTimeouts kFixedTimeouts = {
    /*readInterval*/ 6,  /*readPerByte*/ 1,   /*readConstant*/ 500,
    /*writePerByte*/ 25, /*writeConstant*/ 1,
};

// Bounds the polling rate of a caller that reads in a loop.
constexpr int kReadChunkPauseMs = 20;

void SetDataBits(SerialLine& line, int bits)
{
    // Sizes outside 5..8 leave dataBits as it was.
    if (bits >= 5 && bits <= 8)
        line.dataBits = bits;
}

void SetStopCode(SerialLine& line, int code)
{
    switch (code)
    {
    case 0:
        line.stopBits = SerialStopBits::One;
        break;
    case 1:
        line.stopBits = SerialStopBits::OneAndHalf;
        break;
    case 2:
        line.stopBits = SerialStopBits::Two;
        break;
    // Other codes leave stopBits unchanged.
    default:
        break;
    }
}

} // namespace

SerialPort::SerialPort() : device(CreateSerialDevice()) {}

SerialPort::~SerialPort()
{
    SerialPort::Close();
}

void SerialPort::SetFlowControl(int code)
{
    flowControl = code;
    // The code is stored even when it is unknown; while closed, Open replays it later.
    if (!open)
        return;
    switch (code)
    {
    case 0:
        line.ctsOutputFlow = false;
        line.dtr = SerialDtr::Inactive;
        line.xonXoffOutput = line.xonXoffInput = false;
        break;
    case 1:
        line.ctsOutputFlow = true;
        line.dtr = SerialDtr::Handshake;
        line.xonXoffOutput = line.xonXoffInput = false;
        break;
    case 2:
        line.ctsOutputFlow = false;
        line.dtr = SerialDtr::Inactive;
        line.xonXoffOutput = line.xonXoffInput = true;
        break;
    default:
        break;
    }
    ApplyLine();
}

void SerialPort::SetParity(char letter)
{
    parity = letter;
    if (!open)
        return;
    const struct
    {
        char letter;
        SerialParity parity;
    } letters[] = {
        {'N', SerialParity::None}, {'E', SerialParity::Even},  {'F', SerialParity::Odd},
        {'G', SerialParity::Mark}, {'H', SerialParity::Space},
    };
    // Letters are unique, so at most one entry matches; an unknown letter keeps the previous
    // parity but still reapplies the line.
    for (const auto& entry : letters)
    {
        if (entry.letter == letter)
        {
            line.parity = entry.parity;
            line.parityCheck = entry.parity != SerialParity::None;
        }
    }
    ApplyLine();
}

void SerialPort::SetByteSize(int bits)
{
    // Stop code 2 refuses 5 bits and stop code 1 accepts only 5; a refused size is not even
    // stored, e.g. bits 8 with stopBits 1 keeps the old byteSize.
    if ((stopBits == 2 && bits == 5) || (stopBits == 1 && bits != 5))
        return;
    byteSize = bits;
    if (!open)
        return;
    SetDataBits(line, bits);
    ApplyLine();
}

void SerialPort::SetStopBits(int code)
{
    // This mirrors SetByteSize: a code that the stored size rules out is neither stored nor
    // applied.
    if ((code == 2 && byteSize == 5) || (code == 1 && byteSize != 5))
        return;
    stopBits = code;
    if (!open)
        return;
    SetStopCode(line, code);
    ApplyLine();
}

void SerialPort::SetTimeouts(int first, int second)
{
    timeoutFirst = first;
    timeoutSecond = second;
    // first and second are kept only so that Open can replay them.
    if (open)
        device->ApplyTimeouts(kFixedTimeouts);
}

// The parity argument is not used: the stored letter is applied. The byte size and stop code
// given here are overridden by the stored ones once the line is up.
bool SerialPort::Open(const char* deviceName, std::uint32_t baudRate, char, int lineByteSize,
                      int lineStopCode)
{
    // Close is called before the lock is taken.
    if (open)
        Close();
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (deviceName == nullptr || !device->Open(deviceName))
    {
        lastError = SerialPortError;
        return false;
    }

    line = SerialLine();
    // The defaults stay in place wherever the device's own line cannot be read.
    device->GetLine(line);
    line.parityCheck = false;
    line.xonXoffOutput = line.xonXoffInput = false;
    line.baudRate = baudRate;
    SetDataBits(line, lineByteSize);
    SetStopCode(line, lineStopCode);
    device->ApplyLine(line);

    open = true;
    // open must be true before the replay, because each setter returns early while closed; the
    // stored values already passed the size/stop checks, so neither check refuses them here.
    SetTimeouts(timeoutFirst, timeoutSecond);
    SetByteSize(byteSize);
    SetParity(parity);
    SetFlowControl(flowControl);
    SetStopBits(stopBits);
    // What arrived before the port opened answers nothing that this port asks.
    device->DiscardInput();
    return true;
}

void SerialPort::Close()
{
    if (!open)
        return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    device->Close();
    open = false;
    line = SerialLine();
}

void SerialPort::Flush()
{
    if (!open)
        return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    device->Drain();
}

int SerialPort::ClearErrors()
{
    return device->ClearErrors();
}

bool SerialPort::Write(const void* bytes, int count)
{
    if (!open)
    {
        lastError = SerialPortError;
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A negative count is a WriteError without calling the device.
    const bool written = count >= 0 && device->Write(bytes, static_cast<std::size_t>(count));
    lastError = written ? NoError : WriteError;
    return written;
}

int SerialPort::ReadChunk(void* buffer, int count)
{
    // The pause comes before every read, even when bytes already wait.
    SleepMs(kReadChunkPauseMs);
    const int got =
        count > 0 ? static_cast<int>(device->Read(buffer, static_cast<std::size_t>(count))) : 0;
    // A short read that got some bytes leaves lastError as it was.
    if (got == count)
        lastError = NoError;
    else if (got == 0)
        lastError = NoAnswer;
    return got;
}

void SerialPort::DiscardInput()
{
    if (open)
        device->DiscardInput();
}

void SerialPort::DiscardArriving(int gapMs, int limitMs)
{
    if (!open)
        return;
    const std::uint32_t start = GetTickCountMs();
    int wait = 0;
    // The first pass only looks (wait 0). Each later wait is gapMs, capped by what is left of
    // limitMs: with gap 150 and limit 1000, after 900 ms the wait is 100.
    while (device->WaitForInput(wait) && device->DiscardInput())
    {
        // Unsigned tick subtraction still gives the elapsed time when the counter wraps.
        const long long limitLeft = limitMs - static_cast<long long>(GetTickCountMs() - start);
        if (limitLeft <= 0)
            return;
        wait = static_cast<int>(std::min<long long>(gapMs, limitLeft));
    }
}

bool SerialPort::WaitForInput(int timeoutMs)
{
    return open && device->WaitForInput(timeoutMs);
}

bool SerialPort::AwaitInput(int count)
{
    // This is the pause, plus the constant, plus the per-byte read allowance: for count 12 it is
    // 20 + 500 + 12 = 532 ms.
    return WaitForInput(kReadChunkPauseMs + kFixedTimeouts.readConstant +
                        kFixedTimeouts.readPerByte * count);
}

void SerialPort::ApplyLine()
{
    device->ApplyLine(line);
}

} // namespace delvo_nexil
