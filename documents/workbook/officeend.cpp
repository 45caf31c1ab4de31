/*
 * Ends an office through its desktop. It first lists, under the call limit, the files the office
 * holds and whether any document is modified. It then runs terminate on a thread of its own while
 * the calling thread polls it every 20 milliseconds and shortens the watchdog's deadline when the
 * operator can no longer keep the office. Finally it ends the process and removes the lock files
 * beside the listed documents, unless a refusal that keeps the office leaves it running.
 */
#include "documents/workbook/officeend.h"

#include <algorithm>
#include <future>
#include <vector>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <osl/file.hxx>

#include "documents/workbook/officeprocess.h"
#include "documents/workbook/officeprofile.h"
#include "documents/workbook/unotext.h"
#include "documents/workbook/watchdog.h"

using namespace com::sun::star;

namespace
{

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the office holds: its documents' files, and whether it will ask about one of them.
struct Held
{
    std::vector<wxString> files;
    bool modified = false;
};

// A document adds a file only when it has a location that converts to a system path; an unsaved
// one can still set modified.
Held HeldBy(const uno::Reference<frame::XDesktop2>& desktop)
{
    Held held;
    const uno::Reference<container::XEnumeration> components =
        desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements())
    {
        const uno::Reference<uno::XInterface> component(components->nextElement(), uno::UNO_QUERY);
        const uno::Reference<util::XModifiable> modifiable(component, uno::UNO_QUERY);
        held.modified = held.modified || (modifiable.is() && modifiable->isModified());
        const uno::Reference<frame::XStorable> storable(component, uno::UNO_QUERY);
        rtl::OUString path;
        if (storable.is() && storable->hasLocation() &&
            osl::FileBase::getSystemPathFromFileURL(storable->getLocation(), path) ==
                osl::FileBase::E_None)
            held.files.push_back(FromUno(path));
    }
    return held;
}

// Clamped at zero, so a passed deadline arms the watchdog with no time instead of a negative one.
milliseconds Left(Clock::time_point deadline)
{
    return std::max(milliseconds(0),
                    std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

} // namespace

bool OfficeEnd::Run(const uno::Reference<frame::XDesktop2>& desktop, Refusal refusal,
                    const OfficeEndLimits& limits, const std::function<bool()>& whileAsked)
{
    Held held;
    // The listing is itself a call to the office and may hang. A failure leaves held empty and
    // unmodified, so no question is awaited.
    watchdog.Arm(limits.call);
    try
    {
        held = HeldBy(desktop);
    }
    catch (const uno::Exception&)
    {
    }
    // Only then is the operator told that it waits for him.
    const bool asks = limits.asksInWindow && held.modified;
    // With an answer limit of 5 minutes and an unkept limit of 10 seconds, Keeps waits up to 5
    // minutes and IsOverruled up to 10 seconds.
    const milliseconds answer =
        refusal == Refusal::Keeps ? limits.answer : std::min(limits.answer, limits.unkeptAnswer);
    Clock::time_point deadline = Clock::now() + (asks ? answer : limits.call);
    // Past the bound the watchdog kills it: a call of a hung office never returns.
    watchdog.Arm(Left(deadline));
    std::future<bool> agreed = std::async(std::launch::async,
                                          [desktop]
                                          {
                                              try
                                              {
                                                  return static_cast<bool>(desktop->terminate());
                                              }
                                              catch (const uno::Exception&)
                                              {
                                                  // The office may go before it answers.
                                                  return true;
                                              }
                                          });
    while (agreed.wait_for(milliseconds(20)) != std::future_status::ready)
    {
        // Fires at most once, since refusal then changes. The deadline only shrinks, to at most
        // the unkept limit from now.
        if (asks && whileAsked && !whileAsked() && refusal == Refusal::Keeps)
        {
            refusal = Refusal::IsOverruled;
            deadline = std::min(deadline, Clock::now() + limits.unkeptAnswer);
            watchdog.Arm(Left(deadline));
        }
    }
    watchdog.Disarm();
    // An expired watchdog means the office was killed, so it counts as ended.
    const bool ended = agreed.get() || watchdog.Expired();
    if (!ended && refusal == Refusal::Keeps && process.IsRunning())
        return false;
    // An agreeing office gets the call limit to exit; one that refused is ended at once.
    process.End(ended ? limits.call : milliseconds(0));
    profile.RemoveLocksOf(held.files);
    return true;
}
