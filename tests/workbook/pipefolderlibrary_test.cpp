#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/log.h>

#include "documents/workbook/officepipe.h"
#include "tests/workbook/workbooktest.h"

namespace
{

using namespace std::chrono_literals;

// What the engine logs for the object's lifetime.
class RecordedLog : public wxLog
{
public:
    RecordedLog() : former(wxLog::SetActiveTarget(this)) {}
    ~RecordedLog() override { wxLog::SetActiveTarget(former); }

    std::string text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override
    {
        text += message.utf8_string() + "\n";
    }

private:
    wxLog* former;
};

// A process's environment by name, from its NUL-separated entries.
std::map<std::string, std::string> EnvironmentOf(const std::string& entries)
{
    std::map<std::string, std::string> variables;
    std::istringstream all(entries);
    for (std::string entry; std::getline(all, entry, '\0');)
        variables[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    return variables;
}

// The library copied into a folder whose path the loader would split at its blank: the office
// is preloaded from a path that it takes whole and makes its pipes in its private folder.
TEST(PipeFolderLibrary, LoadsFromABuildFolderWithABlankInItsPath)
{
    const TempFolder build("kalvit build folder");
    const wxString library = build.File("lib kalvit:pipefolder.so");
    ASSERT_TRUE(wxCopyFile(OfficePipe::BuiltLibrary(), library));
    LibreOfficeOptions options = HeadlessOptions();
    options.pipeFolderLibrary = library;
    LibreOfficeEngine engine(options);

    ASSERT_TRUE(engine.Start());
    const std::string profile(engine.ProfileFolder().fn_str());
    const std::vector<std::string> sockets = engine.OfficeSockets();
    EXPECT_EQ(sockets.size(), 2u);
    for (const std::string& socket : sockets)
        EXPECT_EQ(socket.rfind(profile + "/", 0), 0u) << socket;
}

struct UnusableCase
{
    const char* name;
    // What lies under the library's path; nothing for none.
    const char* content;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out)
{
    *out << unusable.name;
}

class UnusableLibrary : public testing::TestWithParam<UnusableCase>
{
};

// A library that cannot be found or loaded fails the start before any office is started, with a
// message that names it, instead of an office that waits out the start limit.
TEST_P(UnusableLibrary, FailsTheStartAtOnceWithAMessageNamingIt)
{
    const TempFolder build("kalvit-build");
    const wxString library = build.File("libkalvit-pipefolder.so");
    if (GetParam().content != nullptr)
        std::ofstream(library.utf8_string()) << GetParam().content;
    LibreOfficeOptions options = OperatedOptions();
    options.pipeFolderLibrary = library;
    LibreOfficeEngine engine(options);
    const RecordedLog log;

    EXPECT_FALSE(engine.Start());
    EXPECT_NE(log.text.find(library.utf8_string()), std::string::npos) << log.text;
    EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string(), 0ms)) << "an office was started";
}

INSTANTIATE_TEST_SUITE_P(Libraries, UnusableLibrary,
                         testing::Values(UnusableCase{"Missing", nullptr},
                                         UnusableCase{"NoLibrary", "not a library\n"}),
                         [](const testing::TestParamInfo<UnusableCase>& info)
                         { return info.param.name; });

struct OperatorCase
{
    const char* name;
    // The operator's own preload; none when empty.
    std::string preload;
};

void PrintTo(const OperatorCase& operatorCase, std::ostream* out)
{
    *out << operatorCase.name;
}

class OfficesChild : public testing::TestWithParam<OperatorCase>
{
};

// The office is preloaded after the operator's own preloads, and what steers it, the library
// among it, acts in the office alone: a program that the office starts, as a link that the
// operator follows in its window, gets the operator's environment.
TEST_P(OfficesChild, StartsWithTheOperatorsEnvironment)
{
    const TempFolder temporary("k");
    const ScopedVariable operatorsTemporary("TMPDIR", std::string(temporary.Path().fn_str()));
    std::optional<ScopedVariable> operatorsPreload;
    if (!GetParam().preload.empty())
        operatorsPreload.emplace("LD_PRELOAD", GetParam().preload);
    const TempFolder folder("kalvit-child");
    const std::string written(folder.File("environment").fn_str());
    const LibreOfficeOptions options = OperatedOptions();
    LibreOfficeEngine engine(options);
    ASSERT_TRUE(engine.Start());

    const std::map<std::string, std::string> office = EnvironmentOf(FileBytes(
        wxString::Format("/proc/%d/environ", static_cast<int>(engine.OfficeProcessId()))));
    ASSERT_EQ(office.count("LD_PRELOAD"), 1u);
    EXPECT_EQ(office.at("LD_PRELOAD").rfind(GetParam().preload, 0), 0u) << office.at("LD_PRELOAD");
    const std::string program(folder.File("child").fn_str());
    std::ofstream(program) << "#!/bin/sh\nenv -0 > \"$1.new\" && mv \"$1.new\" \"$1\"\n";
    ASSERT_EQ(chmod(program.c_str(), S_IRWXU), 0);
    Operate(options, engine, {"shell", program, written});
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!PathExists(written) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);

    std::map<std::string, std::string> child = EnvironmentOf(FileBytes(written));
    ASSERT_FALSE(child.empty()) << "the office started no child";
    EXPECT_EQ(child["TMPDIR"], temporary.Path().utf8_string());
    EXPECT_EQ(child.count("LD_PRELOAD"), GetParam().preload.empty() ? 0u : 1u);
    EXPECT_EQ(child["LD_PRELOAD"], GetParam().preload);
    for (const auto& [name, value] : child)
    {
        EXPECT_NE(name, "OSL_SOCKET_PATH");
        EXPECT_NE(name.rfind("KALVIT", 0), 0u) << name;
        EXPECT_EQ(value.find(std::string(engine.ProfileFolder().fn_str())), std::string::npos)
            << name << "=" << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Operators, OfficesChild,
                         testing::Values(OperatorCase{"WithoutPreload", ""},
                                         OperatorCase{"WithPreload", "libm.so.6"}),
                         [](const testing::TestParamInfo<OperatorCase>& info)
                         { return info.param.name; });

} // namespace
