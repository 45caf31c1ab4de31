#include "resources/resource.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/xrc/xmlres.h>

#include <cstddef>

extern const unsigned char kalvitResourceText[];
extern const std::size_t kalvitResourceSize;

void InitXmlResource()
{
    // Another part of the program may have added the in-memory handler already; a second one
    // would answer the same "memory:" paths twice.
    {
        wxMemoryFSHandler::AddFile("XRC_resource/dummy_file", wxString("dummy one"));
        wxFileSystem fsys;
        wxFSFile* probe = fsys.OpenFile("memory:XRC_resource/dummy_file");
        wxMemoryFSHandler::RemoveFile("XRC_resource/dummy_file");
        if (probe)
            delete probe;
        else
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
    }

    wxMemoryFSHandler::AddFile("XRC_resource/resource.cpp$._resource.xrc", kalvitResourceText,
                               kalvitResourceSize);
    wxXmlResource::Get()->Load("memory:XRC_resource/resource.cpp$._resource.xrc");
}
