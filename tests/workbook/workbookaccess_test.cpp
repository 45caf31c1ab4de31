#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filename.h>

#include "documents/workbook/excelreport.h"
#include "documents/workbook/officeprofile.h"
#include "tests/workbook/workbooktest.h"

// What stands in the way of a workbook: a lock file beside it, which a program that no longer runs
// may have left, and a write-protected file.

namespace
{

constexpr uid_t kNobody = 65534;

const PointInfo kPoint = GainPoint();

const wxString kHeld = "The workbook %s is open in another program (or a lock file of an earlier "
                       "session remains beside it), so it cannot be changed.";
const wxString kReadOnly = "The workbook %s is read-only, so it cannot be changed.";

std::string ThisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::string ThisUser()
{
    const passwd* user = getpwuid(geteuid());
    return user != nullptr ? user->pw_name : "user";
}

// Write-protected for anyone, the superuser included, and no longer once the object goes.
class WriteProtection
{
public:
    explicit WriteProtection(const wxString& path) : path(path.fn_str())
    {
        chmod(this->path.c_str(), 0444);
        if (geteuid() == 0)
            SetImmutable(true);
    }
    ~WriteProtection()
    {
        if (geteuid() == 0)
            SetImmutable(false);
        chmod(path.c_str(), 0644);
    }

private:
    void SetImmutable(bool immutable)
    {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        long flags = 0;
        EXPECT_EQ(ioctl(file, FS_IOC_GETFLAGS, &flags), 0);
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~static_cast<long>(FS_IMMUTABLE_FL);
        EXPECT_EQ(ioctl(file, FS_IOC_SETFLAGS, &flags), 0);
        close(file);
    }

    std::string path;
};

// Who wrote the lock file beside the workbook.
enum class LockOf
{
    // This program's kind of profile, of a program that has ended, whose profile is gone.
    EndedProgram,
    // The same, of this very program, which runs.
    RunningProgram,
    // The same, but written on another machine.
    OtherHost,
    // An office of the operator's own profile.
    OtherOffice,
    // The ended program's, as another user's file.
    OtherUser,
    // No lock: the file is write-protected.
    WriteProtected,
};

struct AccessCase
{
    const char* name;
    LockOf lock;
    // The refusal shown before "Error open or create file"; empty when the workbook opens.
    wxString refusal;
};

void PrintTo(const AccessCase& access, std::ostream* out)
{
    *out << access.name;
}

std::string LockContent(LockOf lock)
{
    const std::string host = lock == LockOf::OtherHost ? "elsewhere" : ThisHost();
    const pid_t pid = lock == LockOf::RunningProgram ? getpid() : EndedProcess();
    // A start of 0 leaves the program to its process id.
    std::string profile =
        wxFileName::FileNameToURL(
            wxFileName(wxFileName::GetTempDir(), "kalvit-" + std::to_string(pid) + "-0-Ab3dE9"))
            .utf8_string();
    if (lock == LockOf::OtherOffice)
        profile = "file:///home/operator/.config/libreoffice/4";
    return "," + ThisUser() + "," + host + ",16.12.2026 09:30," + profile + ";";
}

class WorkbookAccessTest : public testing::TestWithParam<AccessCase>
{
};

TEST_P(WorkbookAccessTest, AStaleLockOfAnEndedProgramGoesAndEveryOtherHoldOrProtectionRefuses)
{
    const AccessCase& access = GetParam();
    if (access.lock == LockOf::OtherUser && geteuid() != 0)
        GTEST_SKIP() << "only the superuser makes files of another user";
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    RecordingPrompts prompts;
    ExcelReport report(prompts, HeadlessEngine());
    report.SetFileName(path);
    const SeriesList list = OneSeries();
    ASSERT_TRUE(report.Export(list, kPoint, 0));
    report.CloseExcel();
    const std::string saved = FileBytes(path);

    const std::string lock(OfficeLockFilePath(path).fn_str());
    std::optional<WriteProtection> protection;
    if (access.lock == LockOf::WriteProtected)
        protection.emplace(path);
    else
        std::ofstream(lock) << LockContent(access.lock);
    if (access.lock == LockOf::OtherUser)
    {
        ASSERT_EQ(lchown(lock.c_str(), kNobody, kNobody), 0);
    }

    const bool opened = report.Export(list, kPoint, 0);
    report.CloseExcel();
    if (access.refusal.empty())
    {
        EXPECT_TRUE(opened);
        EXPECT_TRUE(prompts.errors.empty()) << prompts.errors.front();
        EXPECT_FALSE(PathExists(lock));
        return;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompts.errors, (std::vector<wxString>{wxString::Format(access.refusal, path),
                                                     "Error open or create file"}));
    EXPECT_TRUE(FileBytes(path) == saved) << "the workbook was written";
    EXPECT_EQ(PathExists(lock), access.lock != LockOf::WriteProtected);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, WorkbookAccessTest,
    testing::Values(AccessCase{"EndedProgram", LockOf::EndedProgram, ""},
                    AccessCase{"RunningProgram", LockOf::RunningProgram, kHeld},
                    AccessCase{"OtherHost", LockOf::OtherHost, kHeld},
                    AccessCase{"OtherOffice", LockOf::OtherOffice, kHeld},
                    AccessCase{"OtherUser", LockOf::OtherUser, kHeld},
                    AccessCase{"WriteProtected", LockOf::WriteProtected, kReadOnly}),
    [](const testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

} // namespace
