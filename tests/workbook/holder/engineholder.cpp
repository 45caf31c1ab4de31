// Holds a started engine, without a window, with the workbook named by its first argument open
// (created), until it is killed; the second argument, when given, names the office's pipe. It
// reports the office's process id, its profile folder and the sockets it listens on, one a line,
// ending with an empty line.

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "documents/workbook/libreofficeengine.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    LibreOfficeOptions options;
    options.headless = true;
    if (argc == 3)
        options.pipeName = wxString::FromUTF8(argv[2]);
    LibreOfficeEngine engine(options);
    if (!engine.Start() ||
        engine.OpenWorkbook(wxString::FromUTF8(argv[1]), true) != WorkbookAccess::Opened)
        return 1;
    std::printf("%ld\n%s\n", static_cast<long>(engine.OfficeProcessId()),
                engine.ProfileFolder().utf8_string().c_str());
    for (const std::string& socket : engine.OfficeSockets())
        std::printf("%s\n", socket.c_str());
    std::printf("\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
