#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "documents/workbook/officepipe.h"
#include "documents/workbook/officeprofile.h"
#include "documents/workbook/signalgroup.h"
#include "tests/workbook/workbooktest.h"

namespace
{

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

std::string LockOf(const wxString& workbook)
{
    return std::string(OfficeLockFilePath(workbook).fn_str());
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// How the office is when its engine goes.
enum class OfficeAtTheEnd
{
    Answers,
    Hangs,
    Died,
};

class EngineEnd : public testing::TestWithParam<OfficeAtTheEnd>
{
};

TEST_P(EngineEnd, ClosesTheWorkbookEndsTheOfficeAndLeavesNothingBehind)
{
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    auto engine = HeadlessEngine();
    ASSERT_TRUE(engine->Start());
    ASSERT_EQ(engine->OpenWorkbook(path, true), WorkbookAccess::Opened);
    // Typed by the operator and not saved.
    engine->SetCellTyped("A1", "12,5");
    const std::string profile(engine->ProfileFolder().fn_str());
    const std::vector<std::string> sockets = engine->OfficeSockets();
    // Its pipe and the one by which a second office of the same profile would find it.
    ASSERT_EQ(sockets.size(), 2u);
    ASSERT_TRUE(PathExists(LockOf(path)));
    if (GetParam() != OfficeAtTheEnd::Answers)
    {
        ASSERT_TRUE(SignalGroup(engine->OfficeProcessId(),
                                GetParam() == OfficeAtTheEnd::Hangs ? SIGSTOP : SIGKILL));
    }
    // Only the calls to the stopped office meet a short limit, on purpose: the normal calls
    // before have the engine's own.
    if (GetParam() == OfficeAtTheEnd::Hangs)
        engine->SetCallLimit(1500ms);

    engine.reset();
    EXPECT_TRUE(NoProcessMentions(NameOf(profile)));
    EXPECT_FALSE(PathExists(profile));
    for (const std::string& socket : sockets)
        EXPECT_FALSE(PathExists(socket)) << socket;
    EXPECT_EQ(folder.Files(), std::set<wxString>{"calc.xls"});
    // Closing saved what the operator typed.
    if (GetParam() == OfficeAtTheEnd::Answers)
    {
        EXPECT_DOUBLE_EQ(ReadXls(path).Number("A1"), 12.5);
    }
}

const char* NameOf(OfficeAtTheEnd office)
{
    switch (office)
    {
    case OfficeAtTheEnd::Answers:
        return "Answers";
    case OfficeAtTheEnd::Hangs:
        return "Hangs";
    default:
        return "Died";
    }
}

void PrintTo(OfficeAtTheEnd office, std::ostream* out)
{
    *out << NameOf(office);
}

INSTANTIATE_TEST_SUITE_P(Office, EngineEnd,
                         testing::Values(OfficeAtTheEnd::Answers, OfficeAtTheEnd::Hangs,
                                         OfficeAtTheEnd::Died),
                         [](const testing::TestParamInfo<OfficeAtTheEnd>& info)
                         { return NameOf(info.param); });

// The program's mask for the object's lifetime.
class ScopedMask
{
public:
    explicit ScopedMask(mode_t mask) : former(umask(mask)) {}
    ~ScopedMask() { umask(former); }

private:
    mode_t former;
};

mode_t ModeOf(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

struct MaskCase
{
    const char* name;
    mode_t mask;
};

void PrintTo(const MaskCase& mask, std::ostream* out)
{
    *out << mask.name;
}

class PrivateOffice : public testing::TestWithParam<MaskCase>
{
};

// The operator's usual mask, and one that lets anyone write: the office's files, its sockets
// among them, lie in its private folder, which only he may enter, and what the office writes for
// him (the workbook, a copy, the lock file, also after a save rewrote it, and a document of his
// own saved from Calc's window) gets the mode of any new file of his.
TEST_P(PrivateOffice, EveryFileOfTheOfficeLiesInItsPrivateFolderAndTheOperatorsFilesHaveHisMode)
{
    const ScopedMask mask(GetParam().mask);
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    const LibreOfficeOptions options = OperatedOptions();
    auto engine = HeadlessEngine(options);
    ASSERT_TRUE(engine->Start());
    ASSERT_EQ(engine->OpenWorkbook(path, true), WorkbookAccess::Opened);
    engine->SetCellTyped("A1", "12,5");
    engine->Save();
    engine->StoreCopy(folder.File("copy.xls"));
    Operate(options, *engine, {"edit", folder.File("own.ods"), "A1", "5"});

    const std::string profile(engine->ProfileFolder().fn_str());
    EXPECT_EQ(ModeOf(profile), 0700u) << profile;
    const std::vector<std::string> sockets = engine->OfficeSockets();
    EXPECT_EQ(sockets.size(), 2u);
    for (const std::string& socket : sockets)
        EXPECT_EQ(socket.rfind(profile + "/", 0), 0u) << socket;
    // The pipe's name says nothing of the program: 128 random bits.
    const std::regex randomPipe(".*/OSL_PIPE_" + std::to_string(geteuid()) +
                                "_kalvit-[0-9a-f]{32}");
    EXPECT_EQ(std::count_if(sockets.begin(), sockets.end(),
                            [&](const std::string& socket)
                            { return std::regex_match(socket, randomPipe); }),
              1);

    const mode_t usual = 0666 & ~GetParam().mask;
    for (const char* document : {"calc.xls", "copy.xls", ".~lock.calc.xls#", "own.ods"})
        EXPECT_EQ(ModeOf(std::string(folder.File(document).fn_str())), usual) << document;
}

INSTANTIATE_TEST_SUITE_P(Masks, PrivateOffice,
                         testing::Values(MaskCase{"Usual", 022}, MaskCase{"Open", 0}),
                         [](const testing::TestParamInfo<MaskCase>& info)
                         { return info.param.name; });

// The temporary folder of this program and of the programs it starts, for the object's
// lifetime: what other tests' programs leave or remove meanwhile stays apart. Give it a short
// path: the office's pipes lie in the profiles in it, and a socket's path is short.
class ScopedTemporaryFolder : public ScopedVariable
{
public:
    explicit ScopedTemporaryFolder(const wxString& path)
        : ScopedVariable("TMPDIR", std::string(path.fn_str()))
    {
    }
};

// A program of its own that holds an engine with a workbook open until it is killed.
class EngineHolder
{
public:
    // Waits for its report unless told not to; pipeName names the office's pipe, empty for a
    // random one.
    explicit EngineHolder(const wxString& workbook, const wxString& pipeName = wxString(),
                          bool waitForReport = true)
        : workbook(workbook)
    {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0)
            return;
        const std::string program = KALVIT_ENGINE_HOLDER;
        const std::string argument(workbook.fn_str());
        const std::string pipe = pipeName.utf8_string();
        pid = fork();
        if (pid == 0)
        {
            dup2(output[1], STDOUT_FILENO);
            if (pipe.empty())
                execl(program.c_str(), program.c_str(), argument.c_str(), nullptr);
            else
                execl(program.c_str(), program.c_str(), argument.c_str(), pipe.c_str(), nullptr);
            _exit(127);
        }
        close(output[1]);
        if (waitForReport)
            ReadReport(output[0]);
        close(output[0]);
    }
    ~EngineHolder() { Kill(); }

    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;

    bool Ready() const { return office > 0 && !profile.empty() && !sockets.empty(); }
    void Kill()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
    // What of it lies outside its profile.
    std::string Lock() const { return LockOf(workbook); }
    // Whether every socket of its office lies in its profile.
    bool SocketsInProfile() const
    {
        return std::all_of(sockets.begin(), sockets.end(),
                           [&](const std::string& socket)
                           { return socket.rfind(profile + "/", 0) == 0; });
    }

    wxString workbook;
    pid_t pid = 0;
    pid_t office = 0;
    std::string profile;
    std::vector<std::string> sockets;

private:
    void ReadReport(int output)
    {
        std::string report;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (report.find("\n\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
        {
            pollfd readable{output, POLLIN, 0};
            char buffer[4096];
            if (poll(&readable, 1, 100) <= 0)
                continue;
            const ssize_t read = ::read(output, buffer, sizeof buffer);
            if (read <= 0)
                break;
            report.append(buffer, static_cast<size_t>(read));
        }
        std::istringstream lines(report);
        std::string line;
        if (std::getline(lines, line))
            office = static_cast<pid_t>(std::atol(line.c_str()));
        std::getline(lines, profile);
        while (std::getline(lines, line) && !line.empty())
            sockets.push_back(line);
    }
};

void GiveAwayToNobody(const std::string& folder)
{
    lchown(folder.c_str(), kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        lchown(entry.path().c_str(), kNobody, kNobody);
}

TEST(KilledProgram, LeavesNoOfficeAndTheNextStartRemovesWhatItLeftButNoRunningOrOtherUsersFiles)
{
    const TempFolder temporary("k");
    const ScopedTemporaryFolder apart(temporary.Path());
    TempFolder folder;
    EngineHolder killed(folder.File("killed.xls"));
    EngineHolder running(folder.File("running.xls"));
    // Files of another user can be made by root only.
    std::optional<EngineHolder> foreign;
    if (geteuid() == 0)
        foreign.emplace(folder.File("foreign.xls"));
    ASSERT_TRUE(killed.Ready());
    ASSERT_TRUE(running.Ready());
    ASSERT_TRUE(!foreign || foreign->Ready());
    ASSERT_EQ(NameOf(killed.profile).rfind("kalvit-", 0), 0u) << killed.profile;
    ASSERT_EQ(std::filesystem::path(killed.profile).parent_path(), temporary.Path().utf8_string());
    EXPECT_TRUE(killed.SocketsInProfile());

    killed.Kill();
    EXPECT_TRUE(NoProcessMentions(NameOf(killed.profile))) << "an office outlived its program";
    EXPECT_TRUE(PathExists(killed.profile));
    EXPECT_TRUE(PathExists(killed.Lock()));
    if (foreign)
    {
        foreign->Kill();
        EXPECT_TRUE(NoProcessMentions(NameOf(foreign->profile)));
        GiveAwayToNobody(foreign->profile);
        lchown(foreign->Lock().c_str(), kNobody, kNobody);
    }

    auto next = HeadlessEngine();
    ASSERT_TRUE(next->Start());
    EXPECT_FALSE(PathExists(killed.profile));
    EXPECT_FALSE(PathExists(killed.Lock()));
    EXPECT_TRUE(PathExists(running.profile));
    EXPECT_TRUE(PathExists(running.Lock()));
    for (const std::string& socket : running.sockets)
        EXPECT_TRUE(PathExists(socket)) << socket;
    EXPECT_EQ(kill(running.office, 0), 0) << "the running program's office was ended";
    if (foreign)
    {
        EXPECT_TRUE(PathExists(foreign->profile));
        EXPECT_TRUE(PathExists(foreign->Lock()));
        unlink(foreign->Lock().c_str());
        std::filesystem::remove_all(foreign->profile);
    }
    // The killed workbook opens again, no lock in its way.
    EXPECT_EQ(next->OpenWorkbook(killed.workbook, false), WorkbookAccess::Opened);

    next.reset();
    running.Kill();
    EXPECT_TRUE(NoProcessMentions(NameOf(running.profile)));
    OfficeProfile::RemoveLeftovers();
    EXPECT_FALSE(PathExists(running.profile));
    EXPECT_FALSE(PathExists(running.Lock()));
}

// When a program is killed while its office starts.
enum class KilledAt
{
    // Before or while its profile is made.
    Once,
    // Once its office listens on its pipe, before the connection stands.
    OfficeListens,
};

class KilledStart : public testing::TestWithParam<KilledAt>
{
};

// True once some socket of the system listens under a path that holds name.
bool SomeSocketListensAs(const std::string& name)
{
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line))
    {
        if (line.find(name) != std::string::npos)
            return true;
    }
    return false;
}

TEST_P(KilledStart, LeavesNothingThatOutlivesTheNextStart)
{
    TempFolder folder;
    const TempFolder temporary("k");
    const ScopedTemporaryFolder apart(temporary.Path());
    const wxString pipeName = OfficePipe::RandomName();
    {
        EngineHolder killed(folder.File("killed.xls"), pipeName, false);
        if (GetParam() == KilledAt::OfficeListens)
        {
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!SomeSocketListensAs(pipeName.utf8_string()) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(SomeSocketListensAs(pipeName.utf8_string()));
        }
    }
    EXPECT_TRUE(NoProcessMentions(pipeName.utf8_string())) << "an office outlived its program";

    auto next = HeadlessEngine();
    ASSERT_TRUE(next->Start());
    const std::string own = NameOf(std::string(next->ProfileFolder().fn_str()));
    EXPECT_EQ(temporary.Files(), std::set<wxString>{}) << "a file was left";
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.Path().utf8_string()))
        folders.insert(entry.path().filename().string());
    EXPECT_EQ(folders, std::set<std::string>{own});
    for (const char* shared : {"/tmp", "/var/tmp"})
    {
        const std::string old = OfficePipe::PathOf(shared, pipeName);
        EXPECT_FALSE(PathExists(old)) << old;
        unlink(old.c_str());
    }
    EXPECT_FALSE(SomeSocketListensAs(pipeName.utf8_string()));
}

INSTANTIATE_TEST_SUITE_P(AnyMoment, KilledStart,
                         testing::Values(KilledAt::Once, KilledAt::OfficeListens),
                         [](const testing::TestParamInfo<KilledAt>& info) {
                             return info.param == KilledAt::Once ? "AtOnce"
                                                                 : "OnceTheOfficeListens";
                         });

// Writes texts into many cells of the open workbook, so that the office grows.
void Grow(LibreOfficeEngine& engine)
{
    const wxString text(wxUniChar('x'), 2000);
    for (int row = 1; row <= 300; ++row)
        engine.SetCellText(wxString::Format("B%d", row), text);
}

// An office that may not grow at all, once the first three opens have set the size that it grows
// from, and has grown.
class GrownOffice : public testing::Test
{
protected:
    static LibreOfficeOptions Unbounded()
    {
        LibreOfficeOptions options = OperatedOptions();
        options.growthBound = 0;
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(engine.Start());
        ASSERT_EQ(engine.OpenWorkbook(path, true), WorkbookAccess::Opened);
        for (int open = 0; open < 2; ++open)
            ASSERT_EQ(engine.OpenWorkbook(path, false), WorkbookAccess::Opened);
        Grow(engine);
    }

    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    const LibreOfficeOptions options = Unbounded();
    LibreOfficeEngine engine{options};
};

// An office that grew beyond its bound since its first workbooks: the next open starts a fresh
// one in its place, but not while a document of the operator's is open in it.
TEST_F(GrownOffice, IsRenewedAtTheNextOpenUnlessADocumentOfTheOperatorsIsOpenInIt)
{
    const pid_t first = engine.OfficeProcessId();
    ASSERT_EQ(engine.OpenWorkbook(path, false), WorkbookAccess::Opened);
    const pid_t renewed = engine.OfficeProcessId();
    EXPECT_NE(renewed, first);
    EXPECT_NE(kill(first, 0), 0) << "the grown office was left";
    EXPECT_EQ(engine.GetCell("B1").text, wxString(wxUniChar('x'), 2000)) << "it was not saved";

    const wxString own = folder.File("own.ods");
    for (int open = 0; open < 2; ++open)
        ASSERT_EQ(engine.OpenWorkbook(path, false), WorkbookAccess::Opened);
    Operate(options, engine, {"edit", own, "A1", "5"});
    Grow(engine);
    ASSERT_EQ(engine.OpenWorkbook(path, false), WorkbookAccess::Opened);
    EXPECT_EQ(engine.OfficeProcessId(), renewed);
    EXPECT_EQ(Operate(options, engine, {"state", own}), "modified");
}

// A renewal ends the office as Exit does: one that refuses to end (something of the operator's in
// it vetoes, where a moment before nothing of his was open) is kept, and the workbook opens in it.
TEST_F(GrownOffice, ThatRefusesToEndIsKeptAndTheWorkbookOpensInIt)
{
    const wxString veto = folder.File("vetoing");
    const pid_t office = engine.OfficeProcessId();
    std::future<std::string> vetoed = std::async(
        std::launch::async, [&] { return Operate(options, engine, {"veto-end", veto}); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!PathExists(std::string(veto.fn_str())) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(PathExists(std::string(veto.fn_str())));

    const WorkbookAccess access = engine.OpenWorkbook(path, false);
    wxRemoveFile(veto);
    EXPECT_EQ(vetoed.get(), "vetoed 1");
    EXPECT_EQ(access, WorkbookAccess::Opened);
    EXPECT_EQ(engine.OfficeProcessId(), office);
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_EQ(engine.GetCell("B1").text, wxString(wxUniChar('x'), 2000));
}

struct TemporaryCase
{
    const char* name;
    const char* prefix;
};

void PrintTo(const TemporaryCase& temporary, std::ostream* out)
{
    *out << temporary.name;
}

class UnsuitableTemporaryFolder : public testing::TestWithParam<TemporaryCase>
{
};

// A temporary folder whose path leaves no room for the pipes' paths in a folder made there, or
// one that the loader would split where it names the office's library.
TEST_P(UnsuitableTemporaryFolder, TheOfficesFolderIsMadeInTmpAndTheEngineStarts)
{
    const TempFolder temporary(GetParam().prefix);
    const ScopedTemporaryFolder apart(temporary.Path());
    auto engine = HeadlessEngine();
    ASSERT_TRUE(engine->Start());
    const std::string profile(engine->ProfileFolder().fn_str());
    EXPECT_EQ(std::filesystem::path(profile).parent_path(), "/tmp");
    EXPECT_EQ(engine->OfficeSockets().size(), 2u);
    engine.reset();
    EXPECT_FALSE(PathExists(profile));
}

INSTANTIATE_TEST_SUITE_P(
    Temporary, UnsuitableTemporaryFolder,
    testing::Values(TemporaryCase{"Long", "kalvit-a-temporary-folder-whose-path-is-long"},
                    TemporaryCase{"WithABlank", "k k"}, TemporaryCase{"WithAColon", "k:k"}),
    [](const testing::TestParamInfo<TemporaryCase>& info) { return info.param.name; });

TEST(KilledProgram, ALockWhoseProfileWentSinceIsRemovedWhenItsWorkbookOpens)
{
    const TempFolder temporary("k");
    const ScopedTemporaryFolder apart(temporary.Path());
    TempFolder folder;
    EngineHolder killed(folder.File("killed.xls"));
    ASSERT_TRUE(killed.Ready());
    killed.Kill();
    EXPECT_TRUE(NoProcessMentions(NameOf(killed.profile)));
    // The temporary folder was emptied meanwhile, at a restart of the machine say: only the lock
    // beside the workbook is left, which no start finds.
    std::filesystem::remove_all(killed.profile);
    auto next = HeadlessEngine();
    ASSERT_TRUE(next->Start());
    ASSERT_TRUE(PathExists(LockOf(killed.workbook)));

    EXPECT_EQ(next->OpenWorkbook(killed.workbook, false), WorkbookAccess::Opened);
    next.reset();
    EXPECT_EQ(folder.Files(), std::set<wxString>{"killed.xls"});
}

// Makes a socket file at path, with nothing listening on it.
void PlantSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int planted = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(planted, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(planted);
}

std::string HostName()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// What an older program, which named its folders "kalvit-office-..." and kept its sockets in the
// shared temporary folder, left when it was killed: a start removes it, its sockets and its
// workbook's lock with it, unless the program still runs; and a lock of its workbook whose
// folder went since no longer holds the workbook.
TEST(KilledOlderProgram, WhatItLeftIsRemovedUnlessItRuns)
{
    const TempFolder temporary("k");
    const ScopedTemporaryFolder apart(temporary.Path());
    const TempFolder folder;
    const std::string shared(temporary.Path().fn_str());
    struct Older
    {
        std::string profile;
        std::string socket;
        wxString workbook;
    };
    const auto leave = [&](pid_t pid, const char* start, const char* name) -> Older
    {
        Older older{shared + "/kalvit-office-" + std::to_string(pid) + "-" + start + "-abcdef",
                    OfficePipe::PathOf(shared, OfficePipe::RandomName()), folder.File(name)};
        std::filesystem::create_directory(older.profile);
        std::filesystem::permissions(older.profile, std::filesystem::perms::owner_all);
        PlantSocket(older.socket);
        std::string record = std::string("socket") + '\0' + older.socket + '\0' + "workbook" +
                             '\0' + older.workbook.utf8_string() + '\0';
        std::ofstream(older.profile + "/kalvit-record", std::ios::binary) << record;
        std::ofstream(LockOf(older.workbook))
            << ",kalvit," << HostName() << ",01.01.2026 10:00,file://" << older.profile << ";";
        return older;
    };
    // Started one tick after the system: no process of that id that runs now.
    const Older killed = leave(EndedProcess(), "1", "killed.xls");
    const Older running = leave(getpid(), "0", "running.xls");
    // Only the lock is left of this one: its folder went with the temporary folder.
    const wxString gone = folder.File("gone.xls");
    std::ofstream(LockOf(gone)) << ",kalvit," << HostName() << ",01.01.2026 10:00,file:///tmp/"
                                << "kalvit-office-" << EndedProcess() << "-1-abcdef;";

    OfficeProfile::RemoveLeftovers();
    OfficeProfile::RemoveStaleLock(gone);
    EXPECT_FALSE(PathExists(killed.profile));
    EXPECT_FALSE(PathExists(killed.socket));
    EXPECT_FALSE(PathExists(LockOf(killed.workbook)));
    EXPECT_FALSE(PathExists(LockOf(gone)));
    EXPECT_TRUE(PathExists(running.profile));
    EXPECT_TRUE(PathExists(running.socket));
    EXPECT_TRUE(PathExists(LockOf(running.workbook)));
    unlink(running.socket.c_str());
}

// A kill while the office saved a workbook leaves its temporary files beside it: the next open
// of the workbook removes those of offices of this user that no longer run, and no other file.
TEST(KilledSave, TheNextOpenRemovesTheTemporaryFilesThatADeadOfficeLeftBesideTheWorkbook)
{
    TempFolder folder;
    auto engine = HeadlessEngine();
    ASSERT_TRUE(engine->Start());
    const pid_t dead = EndedProcess();
    const std::string office = std::to_string(engine->OfficeProcessId());
    const std::set<wxString> left{"lu" + std::to_string(dead) + "1a.tmp",
                                  "lu" + std::to_string(dead) + "z9.tmp"};
    std::set<wxString> kept{"lu" + office + "1a.tmp", "lu" + office + ".tmp",
                            "lu" + std::to_string(dead) + "1a.txt",
                            "lux" + std::to_string(dead) + ".tmp"};
    for (const wxString& name : left)
        std::ofstream(folder.File(name).utf8_string()) << "partial";
    for (const wxString& name : kept)
        std::ofstream(folder.File(name).utf8_string()) << "partial";
    // A link under such a name, and (for root, who can make them) a file of another user.
    const wxString link = "lu" + std::to_string(dead) + "2b.tmp";
    ASSERT_EQ(symlink("/dev/null", folder.File(link).utf8_string().c_str()), 0);
    kept.insert(link);
    if (geteuid() == 0)
    {
        const wxString foreign = "lu" + std::to_string(dead) + "3c.tmp";
        std::ofstream(folder.File(foreign).utf8_string()) << "partial";
        ASSERT_EQ(lchown(folder.File(foreign).utf8_string().c_str(), kNobody, kNobody), 0);
        kept.insert(foreign);
    }

    ASSERT_EQ(engine->OpenWorkbook(folder.File("calc.xls"), true), WorkbookAccess::Opened);
    kept.insert({"calc.xls", ".~lock.calc.xls#"});
    EXPECT_EQ(folder.Files(), kept);
}

} // namespace
