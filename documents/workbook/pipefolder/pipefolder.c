/* Loaded into the office alone (LD_PRELOAD), and into a client of its pipes. Its runtime makes
 * every pipe in /tmp, or else in /var/tmp, whenever it may write there, and in the folder that
 * OSL_SOCKET_PATH names only when it may write in neither: there anyone can see the pipes, take
 * their names first or plant a file under them. While OSL_SOCKET_PATH is set, the office is told
 * that it may not write in those two folders, so that its pipes go into its private folder.
 *
 * What steers the office reaches no process that it starts: the values meant for it alone come
 * as KALVIT_OFFICE_<NAME>=value, which the library takes out of the environment when it is
 * loaded and gives to the office's own getenv only, and the library takes itself out of
 * LD_PRELOAD again. The environment that the office's children inherit is then the operator's.
 * Plain C, so that the office gets no runtime it would not load anyway. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern char** environ;

static const char kOwnPrefix[] = "KALVIT_OFFICE_";
enum
{
    kMaxOwn = 8
};

/* "NAME=value", read once when the library is loaded and never changed after. */
static char* own[kMaxOwn];
static int ownCount;
static int inFolder;
static int (*nextAccess)(const char*, int);

static const char* ValueIn(char* const* entries, int count, const char* name)
{
    const size_t length = strlen(name);
    for (int i = 0; i < count && entries[i] != NULL; ++i)
    {
        if (strncmp(entries[i], name, length) == 0 && entries[i][length] == '=')
            return entries[i] + length + 1;
    }
    return NULL;
}

char* getenv(const char* name)
{
    const char* value = ValueIn(own, ownCount, name);
    if (value == NULL && environ != NULL)
        value = ValueIn(environ, 1 << 30, name);
    return (char*)value;
}

int access(const char* path, int mode)
{
    if ((mode & W_OK) != 0 && inFolder &&
        (strcmp(path, "/tmp") == 0 || strcmp(path, "/var/tmp") == 0))
    {
        errno = EACCES;
        return -1;
    }
    /* Before the library is loaded whole, the same call without another preload's say. */
    if (nextAccess == NULL)
        return faccessat(AT_FDCWD, path, mode, 0);
    return nextAccess(path, mode);
}

/* Takes the own entries out of the environment. */
static void TakeOwnEntries(void)
{
    for (char** entry = environ; entry != NULL && *entry != NULL;)
    {
        const char* equals = strchr(*entry, '=');
        if (strncmp(*entry, kOwnPrefix, sizeof kOwnPrefix - 1) != 0 || equals == NULL)
        {
            ++entry;
            continue;
        }
        char* name = strndup(*entry, (size_t)(equals - *entry));
        if (ownCount < kMaxOwn)
            own[ownCount++] = strdup(*entry + sizeof kOwnPrefix - 1);
        if (name == NULL || unsetenv(name) != 0)
        {
            free(name);
            return;
        }
        free(name);
        entry = environ;
    }
}

/* The library comes last in LD_PRELOAD, after the operator's own entries, as ":path" or alone. */
static void LeavePreload(void)
{
    Dl_info self;
    const char* preload = getenv("LD_PRELOAD");
    if (preload == NULL || dladdr((void*)&LeavePreload, &self) == 0 || self.dli_fname == NULL)
        return;
    const size_t length = strlen(preload);
    const size_t selfLength = strlen(self.dli_fname);
    if (strcmp(preload, self.dli_fname) == 0)
        unsetenv("LD_PRELOAD");
    else if (length > selfLength && strcmp(preload + length - selfLength, self.dli_fname) == 0 &&
             preload[length - selfLength - 1] == ':')
    {
        char* operators = strndup(preload, length - selfLength - 1);
        if (operators != NULL)
            setenv("LD_PRELOAD", operators, 1);
        free(operators);
    }
}

__attribute__((constructor)) static void Load(void)
{
    nextAccess = (int (*)(const char*, int))dlsym(RTLD_NEXT, "access");
    TakeOwnEntries();
    inFolder = ValueIn(own, ownCount, "OSL_SOCKET_PATH") != NULL;
    LeavePreload();
}
