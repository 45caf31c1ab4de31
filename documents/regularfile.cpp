#include "documents/regularfile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/filesystempath.h"

namespace
{

class Descriptor
{
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor; }

private:
    int descriptor;
};

} // namespace

ReadOutcome ReadRegularFile(const wxString& path, std::size_t largest, const KeepGoing& keepGoing,
                            std::string& bytes)
{
    bytes.clear();
    const std::string name = FileSystemPath(path);
    if (name.empty())
        return ReadOutcome::Refused;
    // Without O_NONBLOCK the open of a FIFO would wait for a writer; a regular file reads as
    // usual with it.
    const Descriptor file(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<unsigned long long>(status.st_size) > largest)
        return ReadOutcome::Refused;
    // Room for a byte beyond the size, which tells a file that grows, without moving what was read.
    bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);

    constexpr std::size_t ChunkSize = 1024 * 1024;
    for (;;)
    {
        if (keepGoing && !keepGoing())
            return ReadOutcome::Stopped;
        const std::size_t at = bytes.size();
        const std::size_t room = bytes.capacity() > at ? bytes.capacity() - at : ChunkSize;
        // One byte beyond the bound tells a file that grew past it.
        const std::size_t wanted = std::min({ChunkSize, room, largest + 1 - at});
        bytes.resize(at + wanted);
        const ssize_t read = ::read(file.Get(), bytes.data() + at, wanted);
        if (read < 0 && errno == EINTR)
        {
            bytes.resize(at);
            continue;
        }
        if (read < 0)
            return ReadOutcome::Refused;
        bytes.resize(at + static_cast<std::size_t>(read));
        if (bytes.size() > largest)
            return ReadOutcome::Refused;
        if (read == 0)
            return ReadOutcome::Read;
    }
}
