#pragma once

#include <cstdint>

#include <wx/string.h>

#include "device/errorcode.h"

namespace delvo_nexil
{

// The one failure of the device link: thrown by value, caught by reference. The source file and
// line are kept for diagnosis; only the message is ever shown.
class Exception
{
public:
    // Keeps the base name of sourceFile only, whatever path __FILE__ gives.
    Exception(const char* sourceFile, int line, std::uint32_t code);

    wxString GetMessage() const { return message; }
    std::uint32_t GetCode() const { return code; }
    const wxString& GetSourceFile() const { return sourceFile; }
    int GetLine() const { return line; }

private:
    wxString sourceFile;
    int line;
    wxString message;
    std::uint32_t code;
};

} // namespace delvo_nexil

// Raises an exception that names the raising file and line.
#define DELVO_NEXIL_THROW(code) throw ::delvo_nexil::Exception(__FILE__, __LINE__, (code))
