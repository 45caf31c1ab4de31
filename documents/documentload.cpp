/*
 * Loads XML into a wxXmlDocument only after the streaming shape check accepts the bytes. The path
 * overload reads the file once with ReadRegularFile and passes its bytes to the byte overload, so
 * both overloads go through the same check.
 */
#include "documents/documentload.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "documents/documentshape.h"
#include "documents/regularfile.h"

ReadOutcome LoadXmlDocument(wxXmlDocument& document, const std::string& bytes,
                            const KeepGoing& keepGoing)
{
    const ReadOutcome shape = CheckDocumentShape(bytes, keepGoing);
    if (shape != ReadOutcome::Read)
        return shape;
    const wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // A load that succeeds but yields no root element still counts as Refused.
    return document.Load(stream, "UTF-8") && document.GetRoot() != nullptr ? ReadOutcome::Read
                                                                           : ReadOutcome::Refused;
}

ReadOutcome LoadXmlDocument(wxXmlDocument& document, const wxString& path,
                            const KeepGoing& keepGoing)
{
    std::string bytes;
    const ReadOutcome read = ReadRegularFile(path, LargestDocumentFile, keepGoing, bytes);
    if (read != ReadOutcome::Read)
        return read;
    return LoadXmlDocument(document, bytes, keepGoing);
}
