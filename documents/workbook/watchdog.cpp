/*
 * One thread sleeps until Arm sets a deadline. If the wait times out with that deadline unchanged,
 * it runs the action under the mutex, marks it expired and clears the deadline. Arm, Disarm and
 * the destructor change this shared state under the mutex.
 */
#include "documents/workbook/watchdog.h"

#include <utility>

Watchdog::Watchdog(std::function<void()> onExpiry)
    : onExpiry(std::move(onExpiry)), thread([this] { Run(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_one();
    thread.join();
}

void Watchdog::Arm(std::chrono::milliseconds limit)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        deadline = std::chrono::steady_clock::now() + limit;
        expired = false;
    }
    changed.notify_one();
}

void Watchdog::Disarm()
{
    std::lock_guard<std::mutex> lock(mutex);
    deadline.reset();
}

bool Watchdog::Expired()
{
    std::lock_guard<std::mutex> lock(mutex);
    return expired;
}

void Watchdog::Run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping)
    {
        if (!deadline)
        {
            changed.wait(lock);
            continue;
        }
        const auto until = *deadline;
        // Comparing with the copied deadline ignores a timeout whose limit a later Arm replaced.
        if (changed.wait_until(lock, until) == std::cv_status::timeout && deadline &&
            *deadline == until)
        {
            // Under the lock, so that Disarm waits for the action to finish.
            onExpiry();
            expired = true;
            deadline.reset();
        }
    }
}
