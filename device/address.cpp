/*
 * Parses a dotted "a.b.c" text into the three bytes of a bus Address part by part, writing the
 * result only once all three parts convert.
 */
#include "device/address.h"

#include <cerrno>
#include <cwchar>

namespace
{

bool ParseAddressPart(const wxString& part, std::uint8_t& number)
{
    // The length limit rejects empty parts and long zero-padded ones such as "0001".
    if (part.empty() || part.length() > 3)
        return false;
    const std::wstring text = part.ToStdWstring();
    wchar_t* end = nullptr;
    // Cleared so that ERANGE below can come only from this wcstol.
    errno = 0;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // The end of the text, not the first NUL: a NUL inside the part is no digit.
    if (end == text.c_str() || end != text.c_str() + text.size() || errno == ERANGE || value < 0 ||
        value > 255)
        return false;
    number = static_cast<std::uint8_t>(value);
    return true;
}

} // namespace

bool ParseAddress(const wxString& text, delvo_nexil::Address& address)
{
    const wxString first = text.BeforeFirst('.');
    const wxString rest = text.AfterFirst('.');
    const wxString second = rest.BeforeFirst('.');
    const wxString third = rest.AfterFirst('.');
    // Parsed into a copy, so a failure leaves address as it was.
    delvo_nexil::Address parsed;
    if (!ParseAddressPart(first, parsed.a) || !ParseAddressPart(second, parsed.b) ||
        !ParseAddressPart(third, parsed.c))
        return false;
    address = parsed;
    return true;
}
