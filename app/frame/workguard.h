#pragma once

#include <exception>
#include <functional>

// Marks the main frame busy while a run, a point exchange, a document read or a calculation block
// is under way. These yield to the toolkit, and every command and every click or key aimed at the
// frame that arrives meanwhile is refused, so that none can delete, replace or run again what the
// work is using, nor come to pass once the work is over.
class WorkGuard
{
public:
    // beforeRelease runs when the outermost work is done, while the guard still holds: what
    // arrived during the work and still waits can be handled and refused then.
    explicit WorkGuard(std::function<void()> beforeRelease = {})
        : beforeRelease(std::move(beforeRelease))
    {
    }

    // Holds the guard for its lifetime; work inside work (a calculation block after a run) nests.
    class Hold
    {
    public:
        explicit Hold(WorkGuard& guard) : guard(guard) { ++guard.depth; }
        ~Hold()
        {
            // Nothing is handled while an error leaves the work.
            if (guard.depth == 1 && guard.beforeRelease && std::uncaught_exceptions() == 0)
                guard.beforeRelease();
            --guard.depth;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        WorkGuard& guard;
    };

    bool IsBusy() const { return depth > 0; }

private:
    std::function<void()> beforeRelease;
    int depth = 0;
};
