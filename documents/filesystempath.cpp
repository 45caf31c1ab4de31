/*
 * Converts a path to the file-name encoding, giving empty when conversion fails or an embedded NUL
 * would cut it short.
 */
#include "documents/filesystempath.h"

#include <cstring>

std::string FileSystemPath(const wxString& path)
{
    const wxCharBuffer converted = path.fn_str();
    if (converted.length() == 0 || std::strlen(converted.data()) != converted.length())
        return std::string();
    return std::string(converted.data(), converted.length());
}
