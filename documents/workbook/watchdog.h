#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Runs an action on a thread of its own when a time limit passes before it is disarmed: the way
// out of a call that would otherwise wait for ever on a hung peer.
class Watchdog
{
public:
    // The action runs on the watchdog's thread and must be safe there.
    explicit Watchdog(std::function<void()> onExpiry);
    ~Watchdog();

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts the limit afresh from now.
    void Arm(std::chrono::milliseconds limit);
    // Once it returns, the action neither runs nor will run until the next Arm.
    void Disarm();
    // True when the action ran since the last Arm.
    bool Expired();

private:
    void Run();

    std::function<void()> onExpiry;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool expired = false;
    bool stopping = false;
    // Last: the thread starts once the fields exist.
    std::thread thread;
};
