// Loaded into the office alone (LD_PRELOAD). Its runtime makes every pipe in /tmp, or else in
// /var/tmp, whenever it may write there, and in the folder that OSL_SOCKET_PATH names only when it
// may write in neither: there anyone can see the pipes, take their names first or plant a file
// under them. While OSL_SOCKET_PATH is set, the office is told that it may not write in those two
// folders, so that its pipes go into its private folder.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

extern "C" int access(const char* path, int mode)
{
    using Access = int (*)(const char*, int);
    static const Access next = reinterpret_cast<Access>(dlsym(RTLD_NEXT, "access"));
    if ((mode & W_OK) != 0 && std::getenv("OSL_SOCKET_PATH") != nullptr &&
        (std::strcmp(path, "/tmp") == 0 || std::strcmp(path, "/var/tmp") == 0))
    {
        errno = EACCES;
        return -1;
    }
    if (next == nullptr)
    {
        errno = ENOSYS;
        return -1;
    }
    return next(path, mode);
}
