#include "device/exception.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace delvo_nexil
{

// The file's name only: the path it was built from varies by build and helps no diagnosis.
Exception::Exception(const char* sourceFile, int line, std::uint32_t code)
    : sourceFile(wxFileName(wxString(sourceFile, *wxConvCurrent)).GetFullName()), line(line),
      message(wxGetTranslation(ErrorCodeText(code))), code(code)
{
}

} // namespace delvo_nexil
