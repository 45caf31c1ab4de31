#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "device/serialdevice.h"

namespace delvo_nexil
{

// One serial device of the operating system. Never raises: every failure is recorded as the last
// error (an ErrorCode) and reported through a bool or a byte count.
class SerialPort
{
public:
    SerialPort();
    virtual ~SerialPort();

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Flow control: 0 none, 1 CTS/DTR handshake, 2 XON/XOFF; others leave the line unchanged.
    virtual void SetFlowControl(int code);
    // Parity: 'N' none, 'E' even, 'F' odd, 'G' mark, 'H' space; others leave it unchanged.
    virtual void SetParity(char letter);
    virtual void SetByteSize(int bits);
    // Stop bits: 0 one, 1 one and a half, 2 two.
    virtual void SetStopBits(int code);
    virtual void SetTimeouts(int first, int second);
    // The parity argument has no effect: the stored parity letter is applied.
    virtual bool Open(const char* deviceName, std::uint32_t baudRate, char parity, int byteSize,
                      int stopCode);
    virtual void Close();
    virtual void Flush();
    virtual int ClearErrors();
    virtual bool Write(const void* bytes, int count);

    // Sleeps 20 ms, then reads up to count bytes in one device read under the fixed time-outs.
    int ReadChunk(void* buffer, int count);
    // Throws away the bytes that wait in the input, without waiting.
    void DiscardInput();
    // Throws away what waits in the input and what the line delivers close behind it, until no
    // byte has come for gapMs or limitMs have passed, tested between waits: at once when nothing
    // waits, and when the line has hung up or its input cannot be emptied. The last error keeps
    // its value.
    void DiscardArriving(int gapMs, int limitMs);
    // True when a received byte waits, or arrives within timeoutMs; false on a closed or hung-up
    // line.
    bool WaitForInput(int timeoutMs);
    // Waits for a first byte as long as ReadChunk of count bytes waits on a silent line.
    bool AwaitInput(int count);
    bool IsOpen() const { return open; }

    std::uint32_t GetLastError() const { return lastError; }
    void SetLastError(std::uint32_t code) { lastError = code; }

    int GetFlowControl() const { return flowControl; }
    char GetParity() const { return parity; }
    int GetByteSize() const { return byteSize; }
    int GetStopBits() const { return stopBits; }

    // The line as the device has it now (for tests and diagnosis); unset while closed.
    const SerialLine& GetLine() const { return line; }

private:
    void ApplyLine();

    int flowControl = 0;
    char parity = 'N';
    int byteSize = 8;
    int stopBits = 0;
    int timeoutFirst = 0;
    int timeoutSecond = 500;
    bool open = false;
    std::uint32_t lastError = 0;
    std::recursive_mutex lock;
    std::unique_ptr<SerialDevice> device;
    SerialLine line;
};

} // namespace delvo_nexil
