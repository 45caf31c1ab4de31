#include "tests/frame/display/screenpixels.h"
#include "tests/frame/frametestsupport.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/frame/mainframe.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"
#include "app/settings/appsettings.h"
#include "series/dynparamssettings.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/windowtest/viewablewindows.h"

// Last: the X headers define macros such as None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// What the windows show while the point works and the toolkit waits on it.

namespace
{

using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;

constexpr int StatusWordVariable = 24;
constexpr int ParameterCount = 10;

// Any dialog, closed with Cancel.
class CancelAnyDialog : public wxExpectModalBase<wxDialog, CancelAnyDialog>
{
protected:
    int OnInvoked(wxDialog*) const override { return wxID_CANCEL; }
};

// Repeats step whenever the work lets events through, until step returns true.
class DuringWork : public wxTimer
{
public:
    explicit DuringWork(std::function<bool()> step) : step(std::move(step)) { Start(10); }
    void Notify() override
    {
        if (step())
            Stop();
    }

private:
    std::function<bool()> step;
};

// What a window shows: how many of its pixels are light (a background) and how many dark (text).
struct Shot
{
    int windows = 0; // the windows shown that were not there before; the notice alone
    std::size_t pixels = 0;
    std::size_t light = 0;
    std::size_t dark = 0;
};

Shot ShootNewWindow(Display* display, const std::set<unsigned long>& before)
{
    Shot shot;
    for (Window window : ViewableTopWindows(display))
    {
        if (before.count(window))
            continue;
        ++shot.windows;
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image)
            continue;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const int brightness = Brightness(XGetPixel(image, x, y));
                ++shot.pixels;
                shot.light += brightness > 600;
                shot.dark += brightness < 300;
            }
        XDestroyImage(image);
    }
    return shot;
}

// A frame whose settings name a simulated point with float parameters, the status bits of the
// demo point and the status word 0x0005.
class PointWorkTest : public FrameTest
{
protected:
    void SetUp() override
    {
        kalvit_test::MakeDemoPoint(point, 0);
        point.Set(SimulatedPoint::ParameterCountVariable, SimValue::Byte(0));
        for (int i = 0; i < ParameterCount; ++i)
            point.AddParameter("Parameter " + std::to_string(i + 1),
                               SimValue::Float(0.5f * static_cast<float>(i)));
        point.Set(StatusWordVariable, SimValue::Word(0x0005));
        AppSettings.serialPort = point.DevicePath();
        AppSettings.address = delvo_nexil::Address{255, 255, 255};
        FrameTest::SetUp();
        frame->Raise();
        YieldFor(std::chrono::milliseconds(100));
    }

    Series& AddSeries(int quantity, int time, bool setParams)
    {
        SeriesList& list = *frame->GetCurrentSeriesList();
        list.Add(std::make_unique<Series>("Run", 100.0, 1, time, quantity, wxString()));
        Series& series = *list.series.back();
        DynParamsSettings settings;
        settings.setParams = settings.rollbackParams = setParams;
        settings.values = {"7.5"};
        series.SetDynParamsSettings(settings);
        PanelSeries* panel = frame->GetCurrentPanelSeries();
        panel->AddRow(series);
        panel->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        return series;
    }

    TempWorkingDirectory workingDirectory;
    SimulatedPoint point;
};

struct NoticeCase
{
    const char* name;
    int command;
    bool needsSeries;
};

class BusyNoticeTest : public PointWorkTest, public testing::WithParamInterface<NoticeCase>
{
};

void PrintTo(const NoticeCase& c, std::ostream* out)
{
    *out << c.name;
}

TEST_P(BusyNoticeTest, TheNoticeShowsItsTextWhileTheSlowPointAnswers)
{
    if (GetParam().needsSeries)
        AddSeries(0, 1, true);
    const std::set<unsigned long> before = ViewableTopWindows(wxGetX11Display());
    point.ClearRequests();

    // The description read takes some 70 requests, tens of milliseconds each. While the toolkit
    // waits on the point, the display is read through a connection of its own: early in the read,
    // and near its end.
    std::vector<Shot> shots;
    std::thread watcher(
        [&]
        {
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                return;
            for (std::size_t request : {3u, 60u})
            {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (point.Requests().size() < request &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                shots.push_back(ShootNewWindow(display, before));
            }
            XCloseDisplay(display);
        });

    wxTEST_DIALOG(Command(GetParam().command), CancelAnyDialog().Optional());
    watcher.join();

    ASSERT_EQ(shots.size(), 2u);
    for (const Shot& shot : shots)
    {
        ASSERT_EQ(shot.windows, 1);
        // A painted notice: a light background with the text on it, neither empty nor black.
        EXPECT_GT(shot.light, shot.pixels / 2);
        EXPECT_GT(shot.dark, 100u);
    }
}

const NoticeCase NoticeCases[] = {
    {"SetDynParams", MenuSetDynParams, false},
    {"RunSeries", MenuRunSeries, true},
};

INSTANTIATE_TEST_SUITE_P(Commands, BusyNoticeTest, testing::ValuesIn(NoticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info)
                         { return std::string(info.param.name); });

// The darkest pixel of a window as the display shows it: a label's text colour.
int DarkestBrightness(const wxWindow& window)
{
    int darkest = 765;
    for (unsigned long pixel : ScreenPixels(window))
        darkest = std::min(darkest, Brightness(pixel));
    return darkest;
}

TEST_F(PointWorkTest, DuringARunTheStatusLabelsTellSetBitsFromClearOnes)
{
    // Two samples to the measure, the second given by the test: until then the run polls the
    // point, and shows its status word, under its progress dialog.
    AddSeries(1, 2, false);
    point.StartMeasure(kalvit_test::NoisyMeasure(100.0f, 2.0f, 1000.0f),
                       std::chrono::milliseconds(0));
    PanelStatus* status = frame->GetCurrentPanelStatus();
    int ticksShown = 0;
    bool frameEnabled = true;
    int setLabel = -1;
    int clearLabel = -1;
    DuringWork watch(
        [&]
        {
            if (!status->GetLabel(1)->IsThisEnabled())
                return false;
            // A few yields more for the toolkit to draw what the status word changed.
            if (++ticksShown < 5)
                return false;
            frameEnabled = frame->IsEnabled();
            setLabel = DarkestBrightness(*status->GetLabel(1));
            clearLabel = DarkestBrightness(*status->GetLabel(2));
            point.AdvanceMeasure();
            return true;
        });

    Command(MenuRunSeries);

    EXPECT_EQ(frame->GetCurrentSeriesList()->series[0]->GetMeasureCount(), 1);
    // The progress dialog still keeps input out of the frame.
    EXPECT_FALSE(frameEnabled);
    ASSERT_GE(setLabel, 0) << "the status word was never shown";
    // Bit 1 is set, bit 2 clear: the one drawn dark, the other grey.
    EXPECT_LT(setLabel, 300);
    EXPECT_GT(clearLabel, setLabel + 150);
}

} // namespace
