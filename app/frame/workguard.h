#pragma once

// Marks the main frame busy while a run, a point exchange or a document read is under way. These
// yield to the toolkit, and every command that arrives meanwhile is refused, so that none can
// delete, replace or run again what the work is using.
class WorkGuard
{
public:
    // Holds the guard for its lifetime; work inside work (a calculation block after a run) nests.
    class Hold
    {
    public:
        explicit Hold(WorkGuard& guard) : guard(guard) { ++guard.depth; }
        ~Hold() { --guard.depth; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        WorkGuard& guard;
    };

    bool IsBusy() const { return depth > 0; }

private:
    int depth = 0;
};
