/*
 * Holds the process-wide set-up and failure reporting of the fuzz targets: StartToolkit must run
 * before the toolkit is used, and from then on every toolkit assertion goes to RecordAssertion
 * instead of stopping the run.
 */
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include <wx/init.h>
#include <wx/log.h>

namespace kalvit_fuzz
{

namespace
{

void RecordAssertion(const wxString& file, int line, const wxString& function,
                     const wxString& condition, const wxString& message)
{
    static std::mutex lock;
    static std::set<std::string> seen;
    const std::string place = wxString::Format("%s:%d", file, line).utf8_string();
    const std::lock_guard<std::mutex> guard(lock);
    // Each file:line is printed once for the whole process; the lock keeps the set whole when
    // threads assert at once.
    if (!seen.insert(place).second)
        return;
    std::fprintf(stderr, "toolkit assertion: %s in %s: %s (%s)\n", place.c_str(),
                 function.utf8_string().c_str(), condition.utf8_string().c_str(),
                 message.utf8_string().c_str());
}

} // namespace

void StartToolkit()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Set before wxInitialize, so assertions raised during start-up are recorded too.
    wxSetAssertHandler(RecordAssertion);
    wxInitialize();
    wxLog::EnableLogging(false);
}

wxString TextFromBytes(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // The conversion gives nothing for bytes that are not UTF-8.
    const wxString utf8 = wxString::FromUTF8(bytes, size);
    if (!utf8.empty() || size == 0)
        return utf8;
    // Example: the bytes FF 41, not UTF-8, give U+00FF and 'A'.
    return wxString(bytes, wxConvISO8859_1, size);
}

void PropertyFailed(const std::string& what)
{
    std::fprintf(stderr, "property failed: %s\n", what.c_str());
    std::abort();
}

} // namespace kalvit_fuzz
