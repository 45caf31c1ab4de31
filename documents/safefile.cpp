#include "documents/safefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using WriteContent = std::function<bool(FILE*)>;

// The path in the file-name encoding; empty when the text has no such form.
std::string FileSystemPath(const wxString& path)
{
    const wxCharBuffer converted = path.fn_str();
    if (converted.length() == 0 || std::strlen(converted.data()) != converted.length())
        return std::string();
    return std::string(converted.data(), converted.length());
}

// The file that a write to path replaces: the end of a symbolic link, as when the file would
// be overwritten in place.
std::string ReplacedFile(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside the target, named so that no other writer picks it.
int CreateTemporary(const std::string& folder, std::string& temporary)
{
    static unsigned sequence = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = folder + "/.kalvit-" + std::to_string(getpid()) + "-" +
                    std::to_string(sequence++) + ".tmp";
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

void KeepPermissionsOf(const std::string& target, int descriptor)
{
    struct stat status;
    if (stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        fchmod(descriptor, status.st_mode & 07777);
}

// The rename itself reaches the disk with the folder; a failure here leaves the new content in
// place all the same.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

bool WriteToDisk(int descriptor, const WriteContent& write)
{
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        close(descriptor);
        return false;
    }
    const bool written = write(file) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool WriteReplacing(const wxString& path, const WriteContent& write)
{
    const std::string given = FileSystemPath(path);
    if (given.empty())
        return false;
    const std::string target = ReplacedFile(given);
    const std::string folder = FolderOf(target);
    std::string temporary;
    const int descriptor = CreateTemporary(folder, temporary);
    if (descriptor < 0)
        return false;
    KeepPermissionsOf(target, descriptor);
    if (!WriteToDisk(descriptor, write) || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace

bool WriteFileWhole(const wxString& path, const std::string& bytes)
{
    return WriteReplacing(
        path, [&bytes](FILE* file)
        { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

bool WriteDocumentFile(const wxString& path, const TiXmlDocument& document)
{
    return WriteReplacing(path, [&document](FILE* file) { return document.SaveFile(file); });
}
