#pragma once

#include <string>

#include <tinyxml.h>
#include <wx/string.h>

// Writes that replace a file only once the new content is whole: the content goes to a new
// temporary file in the target's folder (created for reading and writing by everyone, before
// the process's file-creation mask), reaches the disk, and is then renamed over the target,
// which keeps its permissions. A symbolic link is written through, to the end of its chain,
// which is created when it does not exist. Only a regular file is replaced: anything else at
// the path (a folder, a device, a FIFO, a socket, or a link to one) is refused and left as it
// is. When the folder takes no new file but the file itself may be written, the file is
// truncated and written in place, as a last resort, and a failure there may leave it
// incomplete. On any other failure the result is false, the target is as it was and the
// temporary file is gone.

// What a write to a path would meet.
enum class SaveTarget
{
    // Nothing: the file is created (at the end of a dangling link, there).
    NewFile,
    // A regular file, which the write replaces.
    ExistingFile,
    // Anything else, which the write refuses.
    Refused,
};

SaveTarget TargetOf(const wxString& path);

// The bytes as they are.
bool WriteFileWhole(const wxString& path, const std::string& bytes);

// The document as TinyXML saves it to a file, only when Open would read it back: one beyond
// Open's bounds (documentload.h) is refused, and nothing is written.
bool WriteDocumentFile(const wxString& path, const TiXmlDocument& document);
