#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "documents/workbook/officepipe.h"
#include "tests/workbook/workbooktest.h"

namespace
{

constexpr uid_t kOtherUser = 65534;

// Runs what in a process of the other user; its result, or -1 when it could not run.
int AsOtherUser(const std::function<int()>& what)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            _exit(255);
        _exit(what());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// What the other user made in the shared temporary folder, under the name at which the office
// made its pipe before, ahead of the start.
enum class Planted
{
    Nothing,
    // Listening and never answering, for as long as the test runs.
    SilentSocket,
    EmptyFile,
    LinkToHisOwnFolder,
};

struct SquatterCase
{
    const char* name;
    Planted planted;
};

void PrintTo(const SquatterCase& squatter, std::ostream* out)
{
    *out << squatter.name;
}

class OtherUser : public testing::TestWithParam<SquatterCase>
{
};

// Another local user who watches the shared temporary folder, where the office's pipes used to
// lie, and knows the name of the program's pipe: the start is not disturbed, every socket of the
// office lies in its private folder, and he can neither list that folder nor find or plant
// anything in it.
TEST_P(OtherUser, FindsNothingOfTheOfficeInTheSharedTemporaryFolderAndCanPlantNothingInItsOwn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can play another user";
    LibreOfficeOptions options = HeadlessOptions();
    options.pipeName = OfficePipe::RandomName();
    const std::string shared = OfficePipe::PathOf("/tmp", options.pipeName);
    // The socket's descriptor stays with the test, so that it listens after its maker has gone.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    const auto plant = [&]() -> int
    {
        switch (GetParam().planted)
        {
        case Planted::Nothing:
            return 0;
        case Planted::SilentSocket:
        {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, shared.c_str(), sizeof address.sun_path - 1);
            return bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                               0 &&
                           listen(listener, 16) == 0 &&
                           chmod(shared.c_str(), S_IRWXU | S_IRWXG | S_IRWXO) == 0
                       ? 0
                       : 1;
        }
        case Planted::EmptyFile:
        {
            const int file = open(shared.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            return file >= 0 && close(file) == 0 ? 0 : 1;
        }
        case Planted::LinkToHisOwnFolder:
            return symlink("/tmp", shared.c_str()) == 0 ? 0 : 1;
        }
        return 1;
    };
    ASSERT_EQ(AsOtherUser(plant), 0) << shared;

    LibreOfficeEngine engine(options);
    EXPECT_TRUE(engine.Start());
    const std::string folder(engine.ProfileFolder().fn_str());
    const std::vector<std::string> sockets = engine.OfficeSockets();
    // Its pipe and the one by which a second office of the same profile would find it.
    EXPECT_EQ(sockets.size(), 2u);
    for (const std::string& socket : sockets)
        EXPECT_EQ(socket.rfind(folder + "/", 0), 0u) << socket << " lies outside " << folder;
    const std::string pipe = OfficePipe::PathOf(folder, options.pipeName);
    EXPECT_TRUE(PathExists(pipe)) << pipe;

    const int seen = AsOtherUser(
        [&]() -> int
        {
            int refused = 0;
            if (DIR* listed = opendir(folder.c_str()))
                closedir(listed);
            else if (errno == EACCES)
                refused |= 1;
            struct stat status;
            if (lstat(pipe.c_str(), &status) != 0 && errno == EACCES)
                refused |= 2;
            const std::string planted = folder + "/planted";
            if (open(planted.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666) < 0 && errno == EACCES)
                refused |= 4;
            return refused;
        });
    EXPECT_EQ(seen, 7) << "1: he lists the folder, 2: he finds the pipe, 4: he plants a file";
    engine.Quit();
    EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string())) << "an office was left";
    close(listener);
    unlink(shared.c_str());
}

INSTANTIATE_TEST_SUITE_P(Squatters, OtherUser,
                         testing::Values(SquatterCase{"Nothing", Planted::Nothing},
                                         SquatterCase{"SilentSocket", Planted::SilentSocket},
                                         SquatterCase{"EmptyFile", Planted::EmptyFile},
                                         SquatterCase{"LinkToHisOwnFolder",
                                                      Planted::LinkToHisOwnFolder}),
                         [](const testing::TestParamInfo<SquatterCase>& info)
                         { return info.param.name; });

// An office that makes its pipe where it is told to and never answers on it: the start ends
// within its limit and leaves no office.
TEST(SilentOffice, AStartThatItNeverAnswersEndsWithinItsLimitAndLeavesNoOffice)
{
    TempFolder folder;
    const std::string program(folder.File("silent-office").fn_str());
    std::ofstream(program) << "#!/usr/bin/python3\n"
                              "import os, socket, sys, time\n"
                              "name = [a for a in sys.argv if a.startswith('--accept=')][0]\n"
                              "name = name.split('name=')[1].split(';')[0]\n"
                              "profile = [a for a in sys.argv if a.startswith('-env:')][0]\n"
                              "folder = profile.split('file://')[1]\n"
                              "path = '%s/OSL_PIPE_%d_%s' % (folder, os.geteuid(), name)\n"
                              "listener = socket.socket(socket.AF_UNIX)\n"
                              "listener.bind(path)\n"
                              "listener.listen(16)\n"
                              "time.sleep(600)\n";
    ASSERT_EQ(chmod(program.c_str(), S_IRWXU), 0);
    LibreOfficeOptions options = HeadlessOptions();
    options.program = program;
    options.pipeName = OfficePipe::RandomName();
    options.startLimit = std::chrono::seconds(3);
    LibreOfficeEngine engine(options);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine.Start());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string())) << "the office was left";
}

} // namespace
