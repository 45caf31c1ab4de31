/*
 * Tests the POSIX serial layer on real kernel terminals. Port names are mapped to device paths,
 * and SerialLine settings are turned into termios and read back. Each SerialPort test opens the
 * slave side of a PseudoTerminal at 9600 N 8, then moves bytes through the master with Send and
 * Receive. The cases cover refused devices, raw byte transfer, read time-outs and pauses between
 * bytes, blocked writes, reopening, exclusive access, and rules for line settings. A last test
 * covers how stored settings win over Open's arguments. GetLastError is checked after each step
 * that should set or clear an error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "device/errorcode.h"
#include "device/posixserialdevice.h"
#include "device/serialport.h"
#include "tests/sim/pseudoterminal.h"

using delvo_nexil::SerialDtr;
using delvo_nexil::SerialLine;
using delvo_nexil::SerialParity;
using delvo_nexil::SerialPort;
using delvo_nexil::SerialStopBits;
using kalvit_test::PseudoTerminal;

namespace
{

// Open's last arguments are fixed at 'N', 8 and 0; stored settings can still replace them, as
// OpenAppliesTheStoredSettingsOverItsArguments shows.
bool OpenOn(SerialPort& port, const PseudoTerminal& line)
{
    return port.Open(line.SlavePath().c_str(), 9600, 'N', 8, 0);
}

std::vector<std::uint8_t> ReadChunk(SerialPort& port, int count)
{
    // Sized to count so that ReadChunk has room, then shrunk to the number it reports read; a
    // return of 0 leaves an empty vector.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(count));
    buffer.resize(static_cast<std::size_t>(port.ReadChunk(buffer.data(), count)));
    return buffer;
}

// Every byte value that a terminal in cooked mode would translate, swallow or act upon.
const std::vector<std::uint8_t> kAwkwardBytes = {0x00, 0x03, 0x04, 0x0A, 0x0D, 0x11,
                                                 0x13, 0x1A, 0x7F, 0x80, 0xFF};

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable
        // std::string buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvit-serial-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary directory");
        path = pattern;
    }
    // remove_all also deletes the files, fifo, links and folder that tests create inside.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
};

} // namespace

TEST(SerialDevicePath, TurnsPortNamesIntoDevicePaths)
{
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com12", "/dev/ttyS11"},
        {"Com3", "/dev/ttyS2"},
        {"COM0", "/dev/COM0"},
        {"COM", "/dev/COM"},
        {"COM01", "/dev/COM01"},
        {"COM1a", "/dev/COM1a"},
        {"COM99999999999", "/dev/COM99999999999"},
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"},
        {"serial/by-id/x", "serial/by-id/x"},
    };
    // Only COM followed by a plain decimal number from 1 upward, in any letter case, becomes
    // /dev/ttyS with one subtracted: com12 gives ttyS11. COM0, a missing number, a leading zero,
    // trailing letters or a number too large are kept as a name under /dev. Names containing a
    // slash pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(delvo_nexil::SerialDevicePath(c.name), c.path) << c.name;
}

TEST(LineToTermios, MapsParityStopBitsAndFlowControl)
{
    // Only these bits are compared, so other cflag and iflag bits that LineToTermios may set do
    // not affect the table.
    const tcflag_t cflagBits = PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    const tcflag_t iflagBits = INPCK | IXON | IXOFF;
    const struct
    {
        SerialParity parity;
        bool check;
        SerialStopBits stop;
        bool cts;
        bool xon;
        tcflag_t cflag;
        tcflag_t iflag;
    } cases[] = {
        {SerialParity::None, false, SerialStopBits::One, false, false, 0, 0},
        {SerialParity::Even, true, SerialStopBits::One, false, false, PARENB, INPCK},
        {SerialParity::Odd, true, SerialStopBits::Two, false, false, PARENB | PARODD | CSTOPB,
         INPCK},
        {SerialParity::Mark, true, SerialStopBits::OneAndHalf, false, false,
         PARENB | PARODD | CMSPAR | CSTOPB, INPCK},
        {SerialParity::Space, false, SerialStopBits::One, true, false, PARENB | CMSPAR | CRTSCTS,
         0},
        {SerialParity::None, false, SerialStopBits::One, false, true, 0, IXON | IXOFF},
    };
    for (const auto& c : cases)
    {
        SerialLine line;
        line.baudRate = 19200;
        // One-and-a-half stop bits are paired with 5 data bits, and their expected cflag includes
        // CSTOPB.
        line.dataBits = c.stop == SerialStopBits::OneAndHalf ? 5 : 7;
        line.parity = c.parity;
        line.parityCheck = c.check;
        line.stopBits = c.stop;
        line.ctsOutputFlow = c.cts;
        line.xonXoffOutput = line.xonXoffInput = c.xon;
        termios t{};
        // Starts from cooked-mode flags so that the test can see them cleared into raw mode.
        t.c_lflag = ECHO | ICANON | ISIG;
        t.c_iflag = ICRNL | IXON;
        t.c_oflag = OPOST;
        ASSERT_TRUE(delvo_nexil::LineToTermios(line, t));
        EXPECT_EQ(t.c_cflag & cflagBits, c.cflag);
        EXPECT_EQ(t.c_iflag & iflagBits, c.iflag);
        EXPECT_EQ(t.c_cflag & CSIZE, line.dataBits == 5 ? CS5 : CS7);
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(t.c_iflag & ICRNL, 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(cfgetospeed(&t), B19200);
        // LineFromTermios must recover parity and stop bits. Mark and Space are told apart by
        // PARODD together with CMSPAR. OneAndHalf differs from Two in the table only by having 5
        // data bits.
        const SerialLine back = delvo_nexil::LineFromTermios(t);
        EXPECT_EQ(back.parity, c.parity);
        EXPECT_EQ(back.stopBits, c.stop);
    }
}

TEST(LineToTermios, RefusesWhatTermiosCannotExpress)
{
    termios t{};
    t.c_lflag = ECHO;
    SerialLine line;
    // A rate with no termios speed constant is refused, and so are 9 data bits.
    line.baudRate = 12345;
    EXPECT_FALSE(delvo_nexil::LineToTermios(line, t));
    line.baudRate = 9600;
    line.dataBits = 9;
    EXPECT_FALSE(delvo_nexil::LineToTermios(line, t));
    // A refused line must leave the termios untouched, so the ECHO set before survives both calls.
    EXPECT_EQ(t.c_lflag, tcflag_t(ECHO));
}

TEST(SerialPort, DeviceThatCannotBeOpenedLeavesThePortClosed)
{
    TempDir dir;
    std::ofstream(dir.path + "/plain") << "not a terminal";
    // A missing file, a directory and a regular file must each fail to open.
    const std::string names[] = {dir.path + "/missing", dir.path, dir.path + "/plain"};
    for (const std::string& name : names)
    {
        SerialPort port;
        EXPECT_FALSE(port.Open(name.c_str(), 9600, 'N', 8, 0)) << name;
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.GetLastError(), delvo_nexil::SerialPortError);
        // After the code is cleared, Write on the closed port must set the same error again.
        port.SetLastError(0);
        EXPECT_FALSE(port.Write("x", 1));
        EXPECT_EQ(port.GetLastError(), delvo_nexil::SerialPortError);
        EXPECT_EQ(port.ClearErrors(), 0);
    }
}

// Every open of a file in a folder, noted by the system as it happens.
class OpensInFolder
{
public:
    // The descriptor is nonblocking, so Count can drain the queue and return once no event waits.
    // IN_OPEN on the folder reports opens of the entries inside it.
    explicit OpensInFolder(const std::string& folder) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd, folder.c_str(), IN_OPEN);
    }
    ~OpensInFolder() { close(fd); }

    // The number of opens since the last call.
    int Count()
    {
        // Aligned for inotify_event because events are read straight out of this buffer through
        // reinterpret_cast.
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        // Reads until the nonblocking descriptor has no events left; read then returns -1, which
        // ends the loop.
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                opens += (event->mask & IN_OPEN) != 0;
                // Each event is followed by len bytes of name, so the next event starts after
                // both.
                at += sizeof(inotify_event) + event->len;
            }
        return opens;
    }

private:
    int fd;
};

TEST(SerialPort, OnlyACharacterDeviceIsOpened)
{
    TempDir dir;
    std::ofstream(dir.path + "/plain") << "not a terminal";
    ASSERT_EQ(mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path + "/folder");
    std::filesystem::create_symlink(dir.path + "/plain", dir.path + "/link");
    PseudoTerminal pty;
    std::filesystem::create_symlink(pty.SlavePath(), dir.path + "/terminal");
    // The watch starts after setup, so the files written above are not counted and only opens made
    // by Open show.
    OpensInFolder opens(dir.path);

    for (const char* name : {"plain", "fifo", "folder", "link"})
    {
        SerialPort port;
        EXPECT_FALSE(port.Open((dir.path + "/" + name).c_str(), 9600, 'N', 8, 0)) << name;
        EXPECT_EQ(port.GetLastError(), delvo_nexil::SerialPortError) << name;
        // Zero opens means that Open rejected each entry by its file kind without opening it;
        // opening a fifo with no writer could otherwise block.
        EXPECT_EQ(opens.Count(), 0) << name;
    }
    // A link to a terminal, as the system's stable names of serial adapters are, leads to it.
    SerialPort port;
    // Open follows the link and finds a character device, so it succeeds where the link to a plain
    // file failed.
    EXPECT_TRUE(port.Open((dir.path + "/terminal").c_str(), 9600, 'N', 8, 0));
}

TEST(SerialPort, ReadChunkRecordsNothingReadAndAFullReadOnly)
{
    // before is the error preset with SetLastError, after the error ReadChunk leaves. Nothing read
    // sets NoAnswer, and a full read sets NoError. A read of 3 of 8 bytes leaves a preset
    // WriteError as it was.
    const struct
    {
        std::size_t sent;
        int requested;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {
        {0, 8, delvo_nexil::NoError, delvo_nexil::NoAnswer},
        {3, 8, delvo_nexil::WriteError, delvo_nexil::WriteError},
        {5, 5, delvo_nexil::NoAnswer, delvo_nexil::NoError},
    };
    for (const auto& c : cases)
    {
        PseudoTerminal pty;
        SerialPort port;
        ASSERT_TRUE(OpenOn(port, pty));
        // Sends the first c.sent bytes of kAwkwardBytes, so the read also shows that no byte is
        // translated.
        const std::vector<std::uint8_t> sent(kAwkwardBytes.begin(), kAwkwardBytes.begin() + c.sent);
        pty.Send(sent);
        port.SetLastError(c.before);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadChunk(port, c.requested), sent) << c.sent;
        EXPECT_EQ(port.GetLastError(), c.after) << c.sent;
        if (c.sent == 0)
        {
            // With nothing sent, ReadChunk waits at least 400 ms before giving up.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        }
    }
}

TEST(SerialPort, InputThatWaitsWhenThePortOpensIsDiscarded)
{
    PseudoTerminal pty;
    // The sleep lets the stale bytes reach the slave's input queue before Open, which must discard
    // them.
    pty.Send("stale", 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, pty));
    pty.Send("fresh", 5);
    EXPECT_EQ(ReadChunk(port, 5), (std::vector<std::uint8_t>{'f', 'r', 'e', 's', 'h'}));
}

TEST(SerialPort, PauseBetweenBytesEndsTheRead)
{
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, pty));
    pty.Send("ab", 2);
    // The second pair arrives 300 ms later, past the pause that ends a read. The first ReadChunk
    // returns only "ab", and the next one gets "cd".
    std::thread late(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pty.Send("cd", 2);
        });
    const auto first = ReadChunk(port, 4);
    late.join();
    EXPECT_EQ(first, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ(ReadChunk(port, 4), (std::vector<std::uint8_t>{'c', 'd'}));
}

TEST(SerialPort, CarriesEveryByteValueBothWays)
{
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, pty));
    // A preset NoAnswer shows that a successful Write resets the error to NoError.
    port.SetLastError(delvo_nexil::NoAnswer);
    ASSERT_TRUE(port.Write(kAwkwardBytes.data(), static_cast<int>(kAwkwardBytes.size())));
    EXPECT_EQ(port.GetLastError(), delvo_nexil::NoError);
    // The master must get every byte unchanged, so the line carries no output processing and no
    // flow control characters.
    EXPECT_EQ(pty.Receive(kAwkwardBytes.size(), 1000), kAwkwardBytes);

    pty.Send(kAwkwardBytes);
    EXPECT_EQ(ReadChunk(port, static_cast<int>(kAwkwardBytes.size())), kAwkwardBytes);
}

TEST(SerialPort, WriteGivesUpWhenTheLineStaysBlocked)
{
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, pty));
    // Fill the line to the master, which nobody reads, through the other slave descriptor.
    const int flags = fcntl(pty.SlaveFd(), F_GETFL);
    fcntl(pty.SlaveFd(), F_SETFL, flags | O_NONBLOCK);
    // The terminal moves data on to the master in the background: refill until it stays full.
    const std::vector<std::uint8_t> block(4096, 0x55);
    // Up to 100 rounds. After the first round, the loop ends when a single byte cannot be written,
    // which means the queue stayed full across the 20 ms sleep.
    for (int round = 0; round < 100; ++round)
    {
        if (round > 0 && write(pty.SlaveFd(), block.data(), 1) <= 0)
            break;
        while (write(pty.SlaveFd(), block.data(), block.size()) > 0)
        {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Restores the helper descriptor's original blocking flags before the port is tested.
    fcntl(pty.SlaveFd(), F_SETFL, flags);

    // Write must give up with WriteError instead of blocking for ever, and the port stays open.
    EXPECT_FALSE(port.Write("x", 1));
    EXPECT_EQ(port.GetLastError(), delvo_nexil::WriteError);
    EXPECT_TRUE(port.IsOpen());
}

TEST(SerialPort, OpenOnAnOpenPortMovesToTheNamedDevice)
{
    PseudoTerminal first;
    PseudoTerminal second;
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, first));
    // Opening an open port on another device moves it there: the write reaches only second, and
    // first is free for another port.
    ASSERT_TRUE(OpenOn(port, second));
    EXPECT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.Write("z", 1));
    EXPECT_EQ(second.Receive(1, 1000), std::vector<std::uint8_t>{'z'});
    EXPECT_TRUE(first.Receive(1, 50).empty());

    SerialPort other;
    EXPECT_TRUE(OpenOn(other, first)) << "the first device was not released";
}

TEST(SerialPort, SecondPortOnTheSameDeviceIsRefused)
{
    PseudoTerminal pty;
    SerialPort owner;
    ASSERT_TRUE(OpenOn(owner, pty));
    SerialPort intruder;
    // While owner holds the device, a second SerialPort is refused with SerialPortError; after
    // Close the same object can open it.
    EXPECT_FALSE(OpenOn(intruder, pty));
    EXPECT_FALSE(intruder.IsOpen());
    EXPECT_EQ(intruder.GetLastError(), delvo_nexil::SerialPortError);

    owner.Close();
    EXPECT_FALSE(owner.IsOpen());
    EXPECT_TRUE(OpenOn(intruder, pty));
}

TEST(SerialPort, ByteSizeAndStopBitsRefuseImpossibleCombinations)
{
    // size and stop are set while the port is closed, then setSize picks which of them gets value
    // while it is open. Per the rows, size 8 is refused with stop 1, and size 5 with stop 2. Stop
    // 2 is refused with size 5, and stop 1 with size 8. A refused change leaves both getters as
    // before.
    const struct
    {
        int size;
        int stop;
        bool setSize;
        int value;
        int sizeAfter;
        int stopAfter;
    } cases[] = {
        {5, 1, true, 8, 5, 1},  {5, 1, true, 5, 5, 1},  {8, 2, true, 5, 8, 2},
        {8, 2, true, 7, 7, 2},  {5, 0, false, 2, 5, 0}, {8, 0, false, 1, 8, 0},
        {5, 0, false, 1, 5, 1}, {8, 0, false, 2, 8, 2}, {8, 0, false, 7, 8, 7},
    };
    PseudoTerminal pty;
    for (const auto& c : cases)
    {
        SerialPort port;
        port.SetByteSize(c.size);
        port.SetStopBits(c.stop);
        ASSERT_EQ(port.GetByteSize(), c.size);
        ASSERT_EQ(port.GetStopBits(), c.stop);
        ASSERT_TRUE(OpenOn(port, pty));
        const SerialLine before = port.GetLine();
        if (c.setSize)
            port.SetByteSize(c.value);
        else
            port.SetStopBits(c.value);
        EXPECT_EQ(port.GetByteSize(), c.sizeAfter);
        EXPECT_EQ(port.GetStopBits(), c.stopAfter);
        // When nothing changed, the line read from the device must match as well, so a refused
        // setting was not applied halfway.
        if (c.sizeAfter == c.size && c.stopAfter == c.stop)
        {
            EXPECT_EQ(port.GetLine().dataBits, before.dataBits);
            EXPECT_EQ(port.GetLine().stopBits, before.stopBits);
        }
    }
}

TEST(SerialPort, ParityLettersOnAnOpenLine)
{
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(OpenOn(port, pty));
    EXPECT_EQ(port.GetLine().parity, SerialParity::None);
    EXPECT_FALSE(port.GetLine().parityCheck);

    const struct
    {
        char letter;
        SerialParity parity;
        bool check;
    } steps[] = {
        {'E', SerialParity::Even, true},  {'O', SerialParity::Even, true},
        {'F', SerialParity::Odd, true},   {'G', SerialParity::Mark, true},
        {'H', SerialParity::Space, true}, {'x', SerialParity::Space, true},
        {'N', SerialParity::None, false},
    };
    for (const auto& step : steps)
    {
        port.SetParity(step.letter);
        EXPECT_EQ(port.GetParity(), step.letter);
        EXPECT_EQ(port.GetLine().parity, step.parity) << step.letter;
        EXPECT_EQ(port.GetLine().parityCheck, step.check) << step.letter;
    }
}

TEST(SerialPort, OpenAppliesTheStoredSettingsOverItsArguments)
{
    PseudoTerminal pty;
    SerialPort port;
    // Flow control 2 is stored before Open. The expectations show that the stored parity, data
    // bits and stop bits replace 'E', 7 and 2, while the rate 4800 is taken from the argument.
    port.SetFlowControl(2);
    ASSERT_TRUE(port.Open(pty.SlavePath().c_str(), 4800, 'E', 7, 2));
    const SerialLine line = port.GetLine();
    EXPECT_EQ(line.baudRate, 4800u);
    EXPECT_EQ(line.parity, SerialParity::None);
    EXPECT_FALSE(line.parityCheck);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.stopBits, SerialStopBits::One);
    EXPECT_TRUE(line.xonXoffOutput && line.xonXoffInput);
    EXPECT_FALSE(line.ctsOutputFlow);

    // The settings reach the terminal itself, whose attributes every descriptor shares.
    termios t{};
    // Reads the attributes through the helper's own slave descriptor rather than the port's.
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B4800);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON), 0u);

    // Value 1 gives CTS output flow and DTR handshake with no XON/XOFF; value 9 is stored as given
    // and keeps CTS flow.
    port.SetFlowControl(1);
    EXPECT_TRUE(port.GetLine().ctsOutputFlow);
    EXPECT_EQ(port.GetLine().dtr, SerialDtr::Handshake);
    EXPECT_FALSE(port.GetLine().xonXoffOutput || port.GetLine().xonXoffInput);
    port.SetFlowControl(9);
    EXPECT_EQ(port.GetFlowControl(), 9);
    EXPECT_TRUE(port.GetLine().ctsOutputFlow);
    // Changing the stop bits while open reaches the terminal at once, and CRTSCTS stays set.
    port.SetStopBits(2);
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &t), 0);
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), tcflag_t(CSTOPB | CRTSCTS));

    // The stored settings survive closing and reopening.
    port.Close();
    // Reopening after Close applies the stored stop bits and flow control again.
    ASSERT_TRUE(OpenOn(port, pty));
    EXPECT_EQ(port.GetLine().stopBits, SerialStopBits::Two);
    EXPECT_TRUE(port.GetLine().ctsOutputFlow);
}
