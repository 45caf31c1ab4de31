#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

// The client end of the office's pipe: a Unix socket in the office's private folder, where the
// office makes all of its pipes (it would make them in the shared temporary folder otherwise,
// where anyone may see them and create a file first). Only a socket of this user in a folder of
// this user that no one else may enter is taken, and only a peer of this user; another thread can
// cut the connection at any moment, which ends a read or write that waits on a peer that never
// answers.
class OfficePipe
{
public:
    enum class Attempt
    {
        Connected,
        // Nothing listens under the path yet: the office may still be starting.
        NotYet,
        // Something else lies under the path, or another user answers: never to be used.
        Refused,
    };

    OfficePipe() = default;
    ~OfficePipe();

    OfficePipe(const OfficePipe&) = delete;
    OfficePipe& operator=(const OfficePipe&) = delete;

    // "kalvit-" and 128 bits of the system's random source in hex, so that no one can make the
    // socket before the office does; empty when the random source fails.
    static wxString RandomName();
    // The library that the office loads for its pipes, where the build makes it.
    static std::string BuiltLibrary();
    // Links library into folder, from where the office and the clients of its pipes load it,
    // once it loads here; the empty text when done, else what failed, naming the library.
    static std::string PlaceLibrary(const std::string& library, const std::string& folder);
    // The entries ("NAME=value") of the environment under which the office, or another program
    // of its runtime, makes and finds its pipes in folder, once the library lies in it. They act
    // in that program alone, none of them reaches a process it starts.
    static std::vector<std::string> FolderEnvironment(const std::string& folder);
    // The entry that gives the office alone the variable name with value: the processes that it
    // starts inherit the value of this program's environment, or none.
    static std::string OfficeOnly(const std::string& name, const std::string& value);
    // Whether folder suits the office's pipes and its library: every pipe that the office makes
    // there has a path that a socket can take, and the library's path is one that the loader
    // takes whole.
    static bool FitsIn(const std::string& folder);
    // Where the office makes the socket of a pipe of that name in folder.
    static std::string PathOf(const std::string& folder, const wxString& name);

    // One try, without waiting: a peer that does not accept cannot hold it.
    Attempt Connect(const std::string& path);
    // Reads size bytes; the count read, less at the end of the stream, on an error or once cut.
    std::size_t Read(void* buffer, std::size_t size);
    // False on an error or once cut.
    bool Write(const void* data, std::size_t size);
    // Ends every read and write of the connection, waiting or to come; safe on any thread once
    // connected.
    void Cut();

private:
    int descriptor = -1;
};
