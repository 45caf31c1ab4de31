#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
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
#include "tests/app/privatedisplay.h"
#include "tests/app/settingsfile.h"
#include "tests/app/spawn.h"
#include "tests/windowtest/windowtest.h"

// The real program under the test's display, started in a fresh working directory and driven
// from outside like an operator would.

namespace
{

class Program
{
public:
    // home holds the single-instance lock, so that no other run on this machine interferes.
    // The program's standard error goes to errorFile when one is named, its windows to display
    // when one is named.
    explicit Program(const std::string& home, const std::string& errorFile = std::string(),
                     const std::string& display = std::string())
        : display(display)
    {
        std::vector<std::pair<std::string, std::string>> variables = {{"HOME", home}};
        if (!display.empty())
            variables.emplace_back("DISPLAY", display);
        pid = Spawn({KALVIT_PROGRAM}, EnvironmentWith(variables), errorFile);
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
    // The display of its windows; empty for the environment's.
    const std::string& Display() const { return display; }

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
    std::string display;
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

// xdotool on the program's display, its output.
std::string Xdotool(const Program& program, const std::string& arguments)
{
    const std::string display =
        program.Display().empty() ? std::string() : "DISPLAY=" + program.Display() + " ";
    return Output(display + "xdotool " + arguments + " 2>/dev/null");
}

// The ids of the program's visible windows of that title, one a line, asked again while there is
// none until the bound passes. Other tests show frames of the same title on this display: only the
// program's own count. xdotool gives up with an X error when a window of another test vanishes
// while it searches, which is why it is asked in a loop rather than with --sync.
std::string VisibleWindowsOf(const Program& program, const std::string& title,
                             std::chrono::seconds bound)
{
    const std::string command = "search --all --onlyvisible --pid " +
                                std::to_string(program.Pid()) + " --name '^" + title + "$'";
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string windows = Xdotool(program, command);
    while (windows.empty() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = Xdotool(program, command);
    }
    return windows;
}

std::string VisibleMainWindowsOf(const Program& program, std::chrono::seconds bound)
{
    return VisibleWindowsOf(program, "Kalvit", bound);
}

// The id of the program's first visible window of that title, waiting for it at most 20 s; empty
// if none.
std::string WindowOf(const Program& program, const std::string& title = "Kalvit")
{
    const std::string ids = VisibleWindowsOf(program, title, std::chrono::seconds(20));
    return ids.substr(0, ids.find('\n'));
}

std::string MainWindowOf(const Program& program)
{
    return WindowOf(program);
}

void RequestClose(const Program& program, const std::string& window)
{
    ASSERT_TRUE(SendCloseRequest(std::stoul(window), program.Display()));
}

// The place of the window's frame once it stands at expected, waiting for that at most 10 s (a
// window manager places a new window and the program may then move it); else the last place.
wxPoint FramePlaceOnceAt(const std::string& window, const wxPoint& expected,
                         const std::string& display = std::string())
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    wxPoint place = wxDefaultPosition;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (!FramePlace(std::stoul(window), place.x, place.y, display))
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

    RequestClose(first, window);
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
    RequestClose(next, nextWindow);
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
    RequestClose(program, window);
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

// The settings file of the working directory with the window's place and a size of 700 x 500.
void StorePlace(const wxPoint& place)
{
    wxFileConfig file("kalvit.ini", "", "./kalvit.ini", "", wxCONFIG_USE_RELATIVE_PATH);
    file.Write("/settings/x", place.x);
    file.Write("/settings/y", place.y);
    file.Write("/settings/width", 700);
    file.Write("/settings/height", 500);
}

TEST(Program, OpensWhereItWasClosedAndAPlaceOffTheScreenWithinIt)
{
    TempWorkingDirectory directory;
    const std::string home = directory.path().utf8_string();
    // A place stored by the last close, then one of a screen that has gone since, at the work
    // area's far corner.
    const wxRect area = wxGetClientDisplayRect();
    const std::pair<wxPoint, wxPoint> cases[] = {
        {wxPoint(200, 150), wxPoint(200, 150)},
        {wxPoint(5000, 4000), wxPoint(area.GetRight() + 1 - 700, area.GetBottom() + 1 - 500)},
    };
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << stored.x << ", " << stored.y);
        StorePlace(stored);
        // Twice: the second start opens where the first one's close left it.
        for (int start = 0; start < 2; ++start)
        {
            Program program(home);
            const std::string window = MainWindowOf(program);
            ASSERT_FALSE(window.empty()) << "the main window did not appear";
            EXPECT_EQ(FramePlaceOnceAt(window, expected), expected) << start;
            RequestClose(program, window);
            ASSERT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0);
            const std::map<wxString, wxString> written = ReadSettingsFile();
            EXPECT_EQ(written.at("/settings/x"), wxString::Format("%d", expected.x)) << start;
            EXPECT_EQ(written.at("/settings/y"), wxString::Format("%d", expected.y)) << start;
        }
    }
}

// Keys pressed into a window of the program, once it has the keyboard. Only on a display of the
// test's own: on a shared one the keys would go to whichever window has the focus.
void PressKeys(const Program& program, const std::string& window, const std::string& keys)
{
    Xdotool(program, "windowfocus --sync " + window);
    Xdotool(program, "key --clearmodifiers " + keys);
}

bool WindowGoes(const Program& program, const std::string& title)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!VisibleWindowsOf(program, title, std::chrono::seconds(0)).empty())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The lines of the file that the toolkit's GTK layer wrote as warnings or criticals.
std::string ToolkitWarnings(const std::string& path)
{
    std::ifstream file(path);
    std::string warnings;
    for (std::string line; std::getline(file, line);)
        if (line.find("Gtk-") != std::string::npos)
            warnings += line + "\n";
    return warnings;
}

TEST(Program, StartsAndAddsTabsWithoutToolkitWarningsUnderAWindowManager)
{
    PrivateDisplay display(true);
    ASSERT_FALSE(display.Name().empty()) << "Xvfb with openbox did not start";
    TempWorkingDirectory directory;
    const std::string home = directory.path().utf8_string();
    const std::string errors = home + "/kalvit.err";

    Program program(home, errors, display.Name());
    const std::string window = MainWindowOf(program);
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    for (int tab = 0; tab < 2; ++tab)
    {
        PressKeys(program, window, "ctrl+r");
        const std::string question = WindowOf(program, "Tab name");
        ASSERT_FALSE(question.empty()) << "Ctrl+R asked for no tab name";
        PressKeys(program, question, "Return");
        ASSERT_TRUE(WindowGoes(program, "Tab name"));
    }
    RequestClose(program, window);
    ASSERT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0);
    EXPECT_EQ(ToolkitWarnings(errors), "");
}

// A message box shown and answered in every run leaves the window where it was: the close stores
// the place of the window's frame, as the start applies it.
TEST(Program, ManyRunsWithAMessageBoxEachEndWhereTheyBeganUnderAWindowManager)
{
    PrivateDisplay display(true);
    ASSERT_FALSE(display.Name().empty()) << "Xvfb with openbox did not start";
    TempWorkingDirectory directory;
    const std::string home = directory.path().utf8_string();
    const wxPoint stored(200, 150);
    StorePlace(stored);
    for (int start = 0; start < 3; ++start)
    {
        SCOPED_TRACE(testing::Message() << "start " << start);
        Program program(home, std::string(), display.Name());
        const std::string window = MainWindowOf(program);
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
        EXPECT_EQ(FramePlaceOnceAt(window, stored, display.Name()), stored);
        // Delete without a selected series: "Need select item".
        PressKeys(program, window, "Delete");
        const std::string box = WindowOf(program, "Error");
        ASSERT_FALSE(box.empty()) << "no message box came";
        PressKeys(program, box, "Return");
        ASSERT_TRUE(WindowGoes(program, "Error"));
        RequestClose(program, window);
        ASSERT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0);
        const std::map<wxString, wxString> written = ReadSettingsFile();
        EXPECT_EQ(written.at("/settings/x"), wxString::Format("%d", stored.x));
        EXPECT_EQ(written.at("/settings/y"), wxString::Format("%d", stored.y));
    }
}

struct EndSignalCase
{
    const char* what;
    int signal;
    const char* keys;   // what opens the dialog, or null for none
    const char* dialog; // its title
};

TEST(Program, EachEndSignalEndsItAsExitDoesAndItsSettingsAreWritten)
{
    const EndSignalCase cases[] = {
        {"SIGTERM, nothing open", SIGTERM, nullptr, nullptr},
        {"SIGHUP, the options dialog open", SIGHUP, "ctrl+p", "Options"},
        {"SIGINT, a message box open", SIGINT, "Delete", "Error"},
    };
    PrivateDisplay display(false);
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    for (const EndSignalCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempWorkingDirectory directory;
        Program program(directory.path().utf8_string(), std::string(), display.Name());
        const std::string window = MainWindowOf(program);
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
        if (c.keys)
        {
            PressKeys(program, window, c.keys);
            ASSERT_FALSE(WindowOf(program, c.dialog).empty()) << c.dialog << " did not open";
        }

        ASSERT_EQ(kill(program.Pid(), c.signal), 0);
        ASSERT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0);
        const std::map<wxString, wxString> written = ReadSettingsFile();
        EXPECT_EQ(written.count("/communication/serial_port"), 1u);
        EXPECT_EQ(written.count("/settings/width"), 1u);
    }
}

} // namespace
