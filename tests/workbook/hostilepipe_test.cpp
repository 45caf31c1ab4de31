#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "documents/workbook/officepipe.h"
#include "tests/workbook/workbooktest.h"

namespace
{

using namespace std::chrono_literals;

// A Unix socket server that listens under a path and never accepts: it takes connections and
// says nothing.
class SilentListener
{
public:
    SilentListener(const std::string& path, mode_t mode) : path(path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << path;
        EXPECT_EQ(listen(descriptor, 16), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
    }
    ~SilentListener()
    {
        Close();
        unlink(path.c_str());
    }

    // Drops the connections that wait on it, so that a call that waits on one returns.
    void Close()
    {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }

private:
    std::string path;
    int descriptor = -1;
};

// What another user made under the office's pipe name before the office started.
enum class Planted
{
    Nothing,
    SilentPrivateSocket,
    SilentOpenSocket,
    SilentForeignSocket,
    EmptyFile,
    LinkToASilentSocket,
};

struct HostileCase
{
    const char* name;
    Planted planted;
    // Refused before the office is waited for: the start ends long before its limit.
    bool refusedAtOnce;
};

void PrintTo(const HostileCase& hostile, std::ostream* out)
{
    *out << hostile.name;
}

class HostilePipe : public testing::TestWithParam<HostileCase>
{
};

// The office's pipe name, known to a squatter: only the office's own socket, private to this
// user, is taken; a start ends within its limit whatever holds the other end (what is plainly
// not the office's own is refused at once), and leaves no office and what was planted alone.
TEST_P(HostilePipe, OnlyTheOfficesOwnPrivateSocketIsTakenAndTheStartEndsWithinItsLimit)
{
    const Planted planted = GetParam().planted;
    if (planted == Planted::SilentForeignSocket && geteuid() != 0)
        GTEST_SKIP() << "only root can give a socket to another user";
    LibreOfficeOptions options = HeadlessOptions();
    // Short where the start must wait for a silent peer; otherwise long, as for an office on a
    // busy machine.
    options.startLimit = planted == Planted::SilentPrivateSocket ? 3s : 60s;
    const auto bound = GetParam().refusedAtOnce ? 10s : options.startLimit + 10s;
    options.pipeName = OfficePipe::RandomName();
    const std::string path = OfficePipe::PathOf(options.pipeName);
    TempFolder folder;
    std::unique_ptr<SilentListener> listener;
    switch (planted)
    {
    case Planted::Nothing:
        break;
    case Planted::SilentPrivateSocket:
        listener = std::make_unique<SilentListener>(path, S_IRWXU);
        break;
    case Planted::SilentOpenSocket:
        listener = std::make_unique<SilentListener>(path, S_IRWXU | S_IRWXG | S_IRWXO);
        break;
    case Planted::SilentForeignSocket:
        listener = std::make_unique<SilentListener>(path, S_IRWXU);
        ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
        break;
    case Planted::EmptyFile:
        close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
        break;
    case Planted::LinkToASilentSocket:
    {
        const std::string target(folder.File("socket").fn_str());
        listener = std::make_unique<SilentListener>(target, S_IRWXU);
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        break;
    }
    }

    // A start that still waits past the bound is let go, so that the test ends either way.
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::atomic<bool> letGo{false};
    std::thread rescuer(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!changed.wait_for(lock, bound, [&] { return returned; }))
            {
                letGo = true;
                if (listener)
                    listener->Close();
            }
        });
    LibreOfficeEngine engine(options);
    const bool started = engine.Start();
    {
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
    }
    changed.notify_one();
    rescuer.join();

    EXPECT_FALSE(letGo) << "the start still waited after "
                        << std::chrono::duration_cast<std::chrono::seconds>(bound).count() << " s";
    EXPECT_EQ(started, planted == Planted::Nothing);
    if (planted != Planted::Nothing)
    {
        EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string())) << "an office was left";
        EXPECT_TRUE(PathExists(path)) << "what was planted was removed";
    }
    if (planted == Planted::EmptyFile || planted == Planted::LinkToASilentSocket)
        unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Squatters, HostilePipe,
    testing::Values(HostileCase{"Nothing", Planted::Nothing, false},
                    HostileCase{"SilentPrivateSocket", Planted::SilentPrivateSocket, false},
                    HostileCase{"SilentOpenSocket", Planted::SilentOpenSocket, true},
                    HostileCase{"SilentForeignSocket", Planted::SilentForeignSocket, true},
                    HostileCase{"EmptyFile", Planted::EmptyFile, true},
                    HostileCase{"LinkToASilentSocket", Planted::LinkToASilentSocket, true}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

} // namespace
