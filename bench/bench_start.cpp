// The start of the program to its main window on the screen, against a bare program that shows
// a frame of the same size with a notebook and two report lists.
//
// Every start is a new process (this program run again with --child), started in a fresh
// working directory with a fresh home folder, so that no settings file, no lock of a running
// instance and no page cache of an earlier start's files differ between the two; the program's
// start runs its own App::OnInit (settings, language and catalogs, resource, main frame). The
// time runs from just before the process is created to the moment the child sees its window
// on the screen (shown, and every event of its mapping and painting handled). Medians of 5 rounds
// (or the count given) in which the two take turns.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_start [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include "app/app.h"
#include "bench/benchsupport.h"
#include "bench/windowbench.h"

namespace
{

using Clock = std::chrono::steady_clock;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxListCtrl* series = nullptr;
        wxListCtrl* measures = nullptr;
        wxFrame* frame = NewBareFrame(series, measures);
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
};

// Handles events until the display has answered everything the window asked of it (mapping,
// exposure, painting) and nothing is left pending; at most a bound of passes.
void SettleOnScreen()
{
    Display* display = static_cast<Display*>(wxGetX11Display());
    for (int pass = 0; pass < 200; ++pass)
    {
        wxTheApp->Yield(true);
        XSync(display, False);
        if (!wxTheApp->Pending())
            return;
    }
}

// The child: starts the application, waits for its top window on the screen and prints the
// time of that moment, then the milliseconds of the toolkit's start and of the application's
// OnInit.
int RunChild(const char* kind, int argc, char** argv)
{
    if (std::strcmp(kind, "ours") == 0)
        wxApp::SetInstance(new App);
    else
        wxApp::SetInstance(new BareApp);
    const double entry = NowMs();
    if (!wxEntryStart(argc, argv))
        return 1;
    const double init = NowMs();
    if (!wxTheApp->CallOnInit())
        return 1;
    const double initialised = NowMs();
    wxWindow* top = wxTheApp->GetTopWindow();
    if (!top || !top->IsShown())
        return 1;
    SettleOnScreen();
    std::printf("%.3f %.3f %.3f\n", NowMs(), init - entry, initialised - init);
    std::fflush(stdout);
    // No clean-up: only the start counts.
    _exit(0);
}

std::string NewFolder()
{
    char pattern[] = "/tmp/bench-start-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

struct StartTimes
{
    double total = -1;
    double toolkit = 0;
    double onInit = 0;
};

// Starts a child of kind and returns its times; a total below 0 when it failed.
StartTimes TimeStart(const char* kind)
{
    const std::string folder = NewFolder();
    int channel[2];
    if (folder.empty() || pipe(channel) != 0)
        return {};
    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        dup2(channel[1], STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(1);
        setenv("HOME", folder.c_str(), 1);
        char self[] = "/proc/self/exe";
        std::string kindArgument = kind;
        char childFlag[] = "--child";
        char* arguments[] = {self, childFlag, kindArgument.data(), nullptr};
        execv(self, arguments);
        _exit(1);
    }
    close(channel[1]);
    char text[64] = {};
    const ssize_t length = child > 0 ? read(channel[0], text, sizeof text - 1) : -1;
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    StartTimes times;
    double shown = 0;
    if (length <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text, "%lf %lf %lf", &shown, &times.toolkit, &times.onInit) != 3)
        return {};
    times.total = shown - start;
    return times;
}

double MedianOf(const std::vector<StartTimes>& starts, double StartTimes::*figure)
{
    std::vector<double> values;
    for (const StartTimes& start : starts)
        values.push_back(start.*figure);
    return Median(values);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], 1, argv);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<StartTimes> ours;
    std::vector<StartTimes> bare;
    for (int round = 0; round < rounds; ++round)
        for (auto [kind, starts] : {std::pair{"ours", &ours}, std::pair{"bare", &bare}})
        {
            starts->push_back(TimeStart(kind));
            if (starts->back().total < 0)
                std::printf("a start of %s FAILED\n", kind);
        }
    std::printf("start to the window on the screen, median of %d, milliseconds\n", rounds);
    for (auto [name, starts] : {std::pair{"program", &ours}, std::pair{"bare frame", &bare}})
        std::printf("%-12s %7.1f (toolkit's start %.1f, OnInit %.1f)\n", name,
                    MedianOf(*starts, &StartTimes::total), MedianOf(*starts, &StartTimes::toolkit),
                    MedianOf(*starts, &StartTimes::onInit));
    std::printf("ratio program / bare frame with a notebook and two lists: %.2f (aim <= 1.15)\n",
                MedianOf(ours, &StartTimes::total) / MedianOf(bare, &StartTimes::total));
    return 0;
}
