#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "documents/readoutcome.h"

// Reads the whole file at path into bytes, opening the path once and without waiting for a
// writer: anything but a regular file (a FIFO, a device, a folder, a socket, or a link to one)
// is refused, as is a file larger than largest, before anything of it is read and also when it
// grows past largest while it is read. keepGoing is asked between chunks.
ReadOutcome ReadRegularFile(const wxString& path, std::size_t largest, const KeepGoing& keepGoing,
                            std::string& bytes);
