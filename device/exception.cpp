#include "device/exception.h"

#include <wx/intl.h>

namespace delvo_nexil
{

Exception::Exception(const char* sourceFile, int line, std::uint32_t code)
    : sourceFile(sourceFile, *wxConvCurrent), line(line),
      message(wxGetTranslation(ErrorCodeText(code))), code(code)
{
}

} // namespace delvo_nexil
