#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/dir.h>

#include "app/filesizesignal.h"
#include "documents/safefile.h"
#include "tests/windowtest/windowtest.h"

namespace
{

// In a process whose files may not grow beyond 4 KB, as under "ulimit -f 4", after the start's
// signal setting: 0 when a save of 100 KB failed and the process went on.
[[noreturn]] void SaveBeyondTheLimit(const std::string& path)
{
    IgnoreFileSizeSignal();
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = WriteFileWhole(wxString::FromUTF8(path), std::string(100000, 'x'));
    _exit(written ? 1 : 0);
}

TEST(FileSizeSignal, ASaveBeyondTheFileSizeLimitFailsAndLeavesTheOldFileAndNoTemporary)
{
    TempWorkingDirectory folder;
    const std::string path = folder.path().utf8_string() + "/plan.xml";
    std::ofstream(path) << "the old content";

    EXPECT_EXIT(SaveBeyondTheLimit(path), ::testing::ExitedWithCode(0), "");

    std::ifstream file(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the old content");
    wxArrayString names;
    wxDir::GetAllFiles(folder.path(), &names, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], wxString::FromUTF8(path));
}

} // namespace
