#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvit_test
{

// A pseudo-terminal pair standing in for a serial line: the code under test opens the slave path,
// the test (or the simulated point) talks through the master. The slave is raw, and one slave
// descriptor stays open for the pair's lifetime so that the master never sees a hang-up while
// the port under test closes and reopens.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath; }
    // Non-blocking; poll it before reading or writing.
    int MasterFd() const { return masterFd; }
    // The descriptor kept open on the slave (its line settings are those of every slave user).
    int SlaveFd() const { return slaveFd; }

    // Writes every byte to the master; throws std::runtime_error when the line stays blocked
    // for a second.
    void Send(const void* data, std::size_t size);
    void Send(const std::vector<std::uint8_t>& bytes) { Send(bytes.data(), bytes.size()); }
    // What arrived at the master within timeoutMs, at most maxBytes; returns as soon as
    // maxBytes have arrived.
    std::vector<std::uint8_t> Receive(std::size_t maxBytes, int timeoutMs);
    // Throws away whatever waits at the master.
    void Discard();
    // Closes the master, as a line whose other end goes away (an adapter pulled out): the slave
    // is hung up.
    void HangUp();

private:
    int masterFd = -1;
    int slaveFd = -1;
    std::string slavePath;
};

} // namespace kalvit_test
