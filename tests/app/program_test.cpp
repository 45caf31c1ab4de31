#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>

#include "tests/app/closerequest.h"
#include "tests/app/frameplace.h"
#include "tests/app/settingsfile.h"
#include "tests/windowtest/windowtest.h"

extern char** environ;

// The real program under the test's display, started in a fresh working directory and driven
// from outside like an operator would.

namespace
{

class Program
{
public:
    // home holds the single-instance lock, so that no other run on this machine interferes.
    // The program's standard error goes to errorFile when one is named.
    explicit Program(const std::string& home, const std::string& errorFile = std::string())
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("HOME=", 0) != 0)
                environment.emplace_back(*entry);
        environment.push_back("HOME=" + home);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(KALVIT_PROGRAM), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, KALVIT_PROGRAM, &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (pid > 0 && !exited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return pid; }

    // The exit code, or -1000 when the program is still running after the bound.
    int WaitForExit(std::chrono::seconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return -1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2000 - WTERMSIG(status);
    }

private:
    pid_t pid = -1;
    bool exited = false;
};

std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 256> buffer;
        while (fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        pclose(pipe);
    }
    return output;
}

// The ids of the program's visible main windows, one a line, asked again while there is none
// until the bound passes. Other tests show frames of the same title on this display: only the
// program's own count. xdotool gives up with an X error when a window of another test vanishes
// while it searches, which is why it is asked in a loop rather than with --sync.
std::string VisibleMainWindowsOf(const Program& program, std::chrono::seconds bound)
{
    const std::string command = "xdotool search --all --onlyvisible --pid " +
                                std::to_string(program.Pid()) + " --name '^Kalvit$' 2>/dev/null";
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string windows = Output(command);
    while (windows.empty() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = Output(command);
    }
    return windows;
}

// The id of the program's visible main window, waiting for it at most 20 s; empty if none.
std::string MainWindowOf(const Program& program)
{
    const std::string ids = VisibleMainWindowsOf(program, std::chrono::seconds(20));
    return ids.substr(0, ids.find('\n'));
}

void RequestClose(const std::string& window)
{
    ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
}

// The place of the window's frame once it stands at expected, waiting for that at most 10 s (a
// window manager places a new window and the program may then move it); else the last place.
wxPoint FramePlaceOnceAt(const std::string& window, const wxPoint& expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    wxPoint place = wxDefaultPosition;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (!FramePlace(std::stoul(window), place.x, place.y))
            place = wxDefaultPosition;
        if (place == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return place;
}

TEST(Program, StartsOnceCentredAndWritesItsSettingsAtExit)
{
    ASSERT_FALSE(Output("command -v xdotool").empty()) << "xdotool is not installed";
    TempWorkingDirectory directory;
    const std::string home = directory.path().utf8_string();

    Program first(home);
    ASSERT_GT(first.Pid(), 0);
    const std::string window = MainWindowOf(first);
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    // Without a settings file the frame opens centred at 1100 x 650, also where a window manager
    // places new windows itself.
    const wxSize screen = wxGetDisplaySize();
    const wxPoint centred((screen.x - 1100) / 2, (screen.y - 650) / 2);
    EXPECT_EQ(FramePlaceOnceAt(window, centred), centred);

    {
        const std::string errors = home + "/second.err";
        Program second(home, errors);
        const int exitCode = second.WaitForExit(std::chrono::seconds(10));
        EXPECT_NE(exitCode, -1000) << "a second instance keeps running";
        EXPECT_NE(exitCode, 0);
        EXPECT_EQ(Output("cat '" + errors + "'"), "Kalvit is already running.\n");
    }
    EXPECT_EQ(VisibleMainWindowsOf(first, std::chrono::seconds(2)), window + "\n");
    EXPECT_FALSE(wxFileExists("kalvit.ini")) << "settings written before any exit";

    RequestClose(window);
    ASSERT_EQ(first.WaitForExit(std::chrono::seconds(15)), 0);

    // The close found the frame where it opened.
    const std::map<wxString, wxString> expected = {
        {"/i18n/Language", ""},
        {"/communication/serial_port", "COM1"},
        {"/communication/address", "255.255.255"},
        {"/settings/TimeOrDigression", "1"},
        {"/settings/value", "20"},
        {"/settings/measures", "5"},
        {"/settings/x", wxString::Format("%d", centred.x)},
        {"/settings/y", wxString::Format("%d", centred.y)},
        {"/settings/width", "1100"},
        {"/settings/height", "650"},
        {"/path/pathXML", directory.path()},
        {"/path/pathTSK", directory.path()},
    };
    EXPECT_EQ(ReadSettingsFile(), expected);

    // The exit freed the name for the next start.
    Program next(home);
    const std::string nextWindow = MainWindowOf(next);
    ASSERT_FALSE(nextWindow.empty()) << "a start after a normal exit did not open its window";
    RequestClose(nextWindow);
    EXPECT_EQ(next.WaitForExit(std::chrono::seconds(15)), 0);
}

TEST(Program, ReadsItsSettingsAtTheStartAndWritesThemBack)
{
    TempWorkingDirectory directory;
    const std::string home = directory.path().utf8_string();
    // The start takes the stored language, place and values and writes them back.
    {
        wxFileConfig file("kalvit.ini", "", "./kalvit.ini", "", wxCONFIG_USE_RELATIVE_PATH);
        file.Write("/i18n/Language", "RUSSIAN");
        file.Write("/communication/serial_port", "com7");
        file.Write("/communication/address", "001.002.003");
        file.Write("/settings/TimeOrDigression", "0");
        file.Write("/settings/value", "20.5");
        file.Write("/settings/x", "5");
        file.Write("/settings/y", "6");
        file.Write("/settings/width", "700");
        file.Write("/settings/height", "500");
    }
    Program program(home);
    const std::string window = MainWindowOf(program);
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    EXPECT_EQ(FramePlaceOnceAt(window, wxPoint(5, 6)), wxPoint(5, 6));
    RequestClose(window);
    ASSERT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0);

    const std::map<wxString, wxString> written = ReadSettingsFile();
    EXPECT_EQ(written.at("/i18n/Language"), "russian");
    EXPECT_EQ(written.at("/communication/serial_port"), "com7");
    EXPECT_EQ(written.at("/communication/address"), "1.2.3");
    EXPECT_EQ(written.at("/settings/TimeOrDigression"), "0");
    EXPECT_EQ(written.at("/settings/value"), "20.5");
    EXPECT_EQ(written.at("/settings/x"), "5");
    EXPECT_EQ(written.at("/settings/y"), "6");
    EXPECT_EQ(written.at("/settings/width"), "700");
    EXPECT_EQ(written.at("/settings/height"), "500");
}

} // namespace
