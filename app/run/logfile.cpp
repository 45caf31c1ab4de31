#include "app/run/logfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* CreateLogFile(const char* name)
{
    // Not emptied on opening: only once it is known to be a plain file. O_NONBLOCK keeps a pipe
    // from holding the open until a reader comes; it changes nothing for a plain file.
    const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat status = {};
    std::FILE* file = nullptr;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == 0)
        file = fdopen(fd, "w");
    if (!file)
        close(fd);
    return file;
}
