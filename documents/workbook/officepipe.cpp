#include "documents/workbook/officepipe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

OfficePipe::~OfficePipe()
{
    if (descriptor >= 0)
        close(descriptor);
}

wxString OfficePipe::RandomName()
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return wxString();
    wxString name = "kalvit-";
    for (unsigned char byte : bytes)
        name << wxString::Format("%02x", byte);
    return name;
}

namespace
{

// The longest name that the office gives a pipe: that of the pipe by which a second office of the
// same profile finds the first, named after a hash of the profile's path.
constexpr std::string_view kLongestOfficePipe = "SingleOfficeIPC_0123456789abcdef0123456789abcdef";

std::string SocketName(const std::string& name)
{
    // As the office's runtime names the file.
    return "OSL_PIPE_" + std::to_string(geteuid()) + "_" + name;
}

bool IsPrivateFolder(const std::string& folder)
{
    struct stat status;
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Where the office loads the library from: a path that the loader cannot split, in a folder that
// only this user may change.
std::string LibraryIn(const std::string& folder)
{
    return folder + "/libkalvit-pipefolder.so";
}

} // namespace

std::string OfficePipe::BuiltLibrary()
{
    return KALVIT_PIPE_FOLDER_LIBRARY;
}

std::string OfficePipe::PlaceLibrary(const std::string& library, const std::string& folder)
{
    // Loaded here once, so that a library that cannot be loaded fails the start at once: the
    // loader would only warn that it ignores it, and the office would make its pipes elsewhere.
    void* loaded = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr)
    {
        const char* error = dlerror();
        return "the office's library " + library + " cannot be loaded" +
               (error != nullptr ? std::string(": ") + error : std::string());
    }
    dlclose(loaded);
    char* resolved = realpath(library.c_str(), nullptr);
    const std::string target = resolved != nullptr ? resolved : library;
    std::free(resolved);
    const std::string link = LibraryIn(folder);
    unlink(link.c_str());
    if (symlink(target.c_str(), link.c_str()) != 0)
        return "the office's library " + library + " cannot be linked in " + folder + ": " +
               std::strerror(errno);
    return std::string();
}

std::vector<std::string> OfficePipe::FolderEnvironment(const std::string& folder)
{
    // The program's own preloads keep their place first (a sanitizer's runtime must); the
    // library takes itself out again when it is loaded.
    std::string preload = "LD_PRELOAD=";
    if (const char* others = std::getenv("LD_PRELOAD"); others != nullptr)
        preload.append(others).append(":");
    return {preload + LibraryIn(folder), OfficeOnly("OSL_SOCKET_PATH", folder)};
}

std::string OfficePipe::OfficeOnly(const std::string& name, const std::string& value)
{
    return "KALVIT_OFFICE_" + name + "=" + value;
}

bool OfficePipe::FitsIn(const std::string& folder)
{
    // The loader splits its list of preloads at blanks and colons, with no escape.
    return folder.find_first_of(" \t\n:") == std::string::npos &&
           (folder + "/" + SocketName(std::string(kLongestOfficePipe))).size() <
               sizeof(sockaddr_un::sun_path);
}

std::string OfficePipe::PathOf(const std::string& folder, const wxString& name)
{
    return folder + "/" + SocketName(name.utf8_string());
}

OfficePipe::Attempt OfficePipe::Connect(const std::string& path)
{
    // The folder decides who may reach the socket, whatever mode the office's file mask gives it.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (path.find('/') == std::string::npos || !IsPrivateFolder(folder))
        return Attempt::Refused;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? Attempt::NotYet : Attempt::Refused;
    if (!S_ISSOCK(status.st_mode) || status.st_uid != geteuid())
        return Attempt::Refused;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return Attempt::Refused;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Attempt::NotYet;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        // EAGAIN: a listener whose queue is full, which may never accept.
        const int error = errno;
        close(socket);
        return error == ECONNREFUSED || error == ENOENT || error == EAGAIN ? Attempt::NotYet
                                                                           : Attempt::Refused;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    const int flags = fcntl(socket, F_GETFL);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid() ||
        flags < 0 || fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        close(socket);
        return Attempt::Refused;
    }
    if (descriptor >= 0)
        close(descriptor);
    descriptor = socket;
    return Attempt::Connected;
}

std::size_t OfficePipe::Read(void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (descriptor >= 0 && done < size)
    {
        const ssize_t read = recv(descriptor, bytes + done, size - done, 0);
        if (read > 0)
            done += static_cast<std::size_t>(read);
        else if (read == 0 || errno != EINTR)
            break;
    }
    return done;
}

bool OfficePipe::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (descriptor >= 0 && done < size)
    {
        // A peer that has gone fails the write instead of ending the program.
        const ssize_t written = send(descriptor, bytes + done, size - done, MSG_NOSIGNAL);
        if (written >= 0)
            done += static_cast<std::size_t>(written);
        else if (errno != EINTR)
            return false;
    }
    return done == size;
}

void OfficePipe::Cut()
{
    // The descriptor stays open until the object goes, so that no other file can take its
    // number while a read or write of another thread still uses it.
    if (descriptor >= 0)
        shutdown(descriptor, SHUT_RDWR);
}
