#pragma once

#include <cstdint>

#include <wx/string.h>

namespace delvo_nexil
{
class SerialPortNexilProtocol;
}

// The operator's answer to "Are you want save received result", with the values the run keeps.
enum class ReleaseDecision
{
    Discard = 0, // No: drop what was received and stop
    Keep = 1,    // Yes: keep what was received and stop
    Resume = 2,  // Cancel: go on sampling
};

// The progress of a run as the releaser sees it: a progress window with a Cancel button, and the
// question asked when Cancel is pressed. The releaser stays free of any window this way.
class ReleaseProgress
{
public:
    virtual ~ReleaseProgress() = default;

    // Moves the progress to the samples taken so far in the whole run; an empty message keeps the
    // one shown. False once Cancel was pressed.
    virtual bool Update(std::int64_t samples, const wxString& message) = 0;
    virtual bool WasCancelled() const = 0;
    // Stops reporting Cancel.
    virtual void Resume() = 0;
    // Lets the progress window, and nothing else, handle its pending events.
    virtual void YieldToProgress() = 0;
    virtual ReleaseDecision AskCancelQuestion() = 0;
};

// Where the point's status word goes after every poll.
class ReleaseStatus
{
public:
    virtual ~ReleaseStatus() = default;

    // Reads the status word through protocol and shows it; a failed read throws
    // delvo_nexil::Exception.
    virtual void UpdateStatus(delvo_nexil::SerialPortNexilProtocol& protocol) = 0;
};
