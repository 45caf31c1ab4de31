#pragma once

#include <chrono>
#include <functional>

#include <com/sun/star/frame/XDesktop2.hpp>

class OfficeProcess;
class OfficeProfile;
class Watchdog;

// What an end does with an office that refuses to end: the operator answered Cancel at its
// question about his unsaved documents, or something in the office vetoed.
enum class Refusal
{
    // It runs on as it is: at Exit, where the program stays with it, and at the renewal of a
    // grown office.
    Keeps,
    // It is killed: the program ends, and no one can keep it.
    IsOverruled,
};

struct OfficeEndLimits
{
    // For an office that asks nothing, to agree and then to exit.
    std::chrono::milliseconds call;
    // For the operator's answer to its question, where the end may keep the office...
    std::chrono::milliseconds answer;
    // ...and where it cannot, or no longer can.
    std::chrono::milliseconds unkeptAnswer;
    // The office has a window, in which it asks.
    bool asksInWindow = false;
};

// The one way an office ends, whoever ends it. It is asked to end, as the close of its last
// window would ask it, on a thread of its own; with a window it first asks the operator about his
// unsaved documents. His answer is awaited up to the answer limit, or, where the end cannot keep
// the office (or can no longer: whileAsked said so), up to a shorter one. Then:
// - it agreed: it is given the call limit to exit;
// - it refused: an end that keeps it leaves it running with his documents, any other kills it;
// - no answer within the bound, or it hung: it is killed.
// A killed office leaves the lock files beside the documents that it held: those that name its
// profile are removed once it has gone. Its profile itself, and the link, are its engine's.
class OfficeEnd
{
public:
    OfficeEnd(OfficeProcess& process, Watchdog& watchdog, OfficeProfile& profile)
        : process(process), watchdog(watchdog), profile(profile)
    {
    }

    // False when the office refused and runs on; true when it has gone. While it asks the
    // operator, whileAsked is called on the calling thread every few milliseconds; once it
    // returns false (the program got a signal), the end can no longer keep the office.
    bool Run(const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& desktop,
             Refusal refusal, const OfficeEndLimits& limits,
             const std::function<bool()>& whileAsked);

private:
    OfficeProcess& process;
    Watchdog& watchdog;
    OfficeProfile& profile;
};
