#include "documents/safefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/documentload.h"
#include "documents/documentshape.h"
#include "documents/filesystempath.h"

namespace
{

using WriteContent = std::function<bool(FILE*)>;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The link's target as it is stored; empty when it cannot be read.
std::string LinkTarget(const std::string& link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return std::string();
    target.resize(static_cast<size_t>(length));
    return target;
}

struct Resolved
{
    std::string file;
    SaveTarget target;
};

// The file that a write to path reaches: the end of a chain of symbolic links, also when the
// end does not exist yet, and what stands there.
Resolved Resolve(const std::string& path)
{
    // As many links as the system itself follows.
    constexpr int MostLinks = 40;
    std::string file = path;
    for (int link = 0; link <= MostLinks; ++link)
    {
        struct stat status;
        if (lstat(file.c_str(), &status) != 0)
            return {file, errno == ENOENT ? SaveTarget::NewFile : SaveTarget::Refused};
        if (S_ISREG(status.st_mode))
            return {file, SaveTarget::ExistingFile};
        if (!S_ISLNK(status.st_mode))
            return {file, SaveTarget::Refused};
        const std::string target = LinkTarget(file);
        if (target.empty())
            return {file, SaveTarget::Refused};
        file = target.front() == '/' ? target : FolderOf(file) + "/" + target;
    }
    return {file, SaveTarget::Refused};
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

// The last resort for a file in a folder that takes no new file: the file itself, truncated and
// written. A failure halfway leaves it incomplete.
bool WriteInPlace(const std::string& file, const WriteContent& write)
{
    // Without following a link or waiting for a reader, should anything else have taken the
    // file's place meanwhile.
    const int descriptor = open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ftruncate(descriptor, 0) != 0)
    {
        close(descriptor);
        return false;
    }
    return WriteToDisk(descriptor, write);
}

// The content made once where it goes nowhere, so that a write that would fail fails before a
// file is truncated for it.
bool WritesWhole(const WriteContent& write)
{
    FILE* nowhere = std::fopen("/dev/null", "wb");
    if (nowhere == nullptr)
        return false;
    const bool written = write(nowhere) && std::fflush(nowhere) == 0;
    return std::fclose(nowhere) == 0 && written;
}

bool WriteReplacing(const wxString& path, const WriteContent& write)
{
    const std::string given = FileSystemPath(path);
    if (given.empty())
        return false;
    const Resolved resolved = Resolve(given);
    if (resolved.target == SaveTarget::Refused)
        return false;
    const std::string& target = resolved.file;
    const std::string folder = FolderOf(target);
    std::string temporary;
    const int descriptor = CreateTemporary(folder, temporary);
    if (descriptor < 0)
    {
        const bool folderRefused = errno == EACCES || errno == EPERM;
        return folderRefused && resolved.target == SaveTarget::ExistingFile && WritesWhole(write) &&
               WriteInPlace(target, write);
    }
    KeepPermissionsOf(target, descriptor);
    if (!WriteToDisk(descriptor, write) || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

struct CheckedOutput
{
    FILE* file;
    DocumentShapeCheck check;
    std::size_t written = 0;
};

ssize_t WriteChecked(void* output, const char* bytes, size_t size)
{
    auto& checked = *static_cast<CheckedOutput*>(output);
    checked.written += size;
    if (!checked.check.Feed(bytes, size, false) ||
        std::fwrite(bytes, 1, size, checked.file) != size)
        return -1;
    return static_cast<ssize_t>(size);
}

} // namespace

SaveTarget TargetOf(const wxString& path)
{
    const std::string given = FileSystemPath(path);
    return given.empty() ? SaveTarget::Refused : Resolve(given).target;
}

bool WriteFileWhole(const wxString& path, const std::string& bytes)
{
    return WriteReplacing(
        path, [&bytes](FILE* file)
        { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

bool WriteDocumentFile(const wxString& path, const TiXmlDocument& document)
{
    return WriteReplacing(
        path,
        [&document](FILE* file)
        {
            // The pass of Open's over the bytes as they go to the file.
            CheckedOutput output{file, DocumentShapeCheck(LargestDocumentFile)};
            const cookie_io_functions_t writing{nullptr, WriteChecked, nullptr, nullptr};
            FILE* checked = fopencookie(&output, "w", writing);
            if (checked == nullptr)
                return false;
            const bool saved = document.SaveFile(checked);
            return std::fclose(checked) == 0 && saved && output.check.Feed("", 0, true) &&
                   output.check.Outcome() == ReadOutcome::Read &&
                   output.written <= LargestDocumentFile;
        });
}
