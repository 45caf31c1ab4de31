#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/xml/xml.h>

#include "app/endsignals.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/windowtest/windowtest.h"

using kalvit_test::SimMeasureSample;
using kalvit_test::SimRequest;
using kalvit_test::SimValue;
using kalvit_test::demo::AlgorithmVariable;
using kalvit_test::demo::ByteParameter;
using kalvit_test::demo::FloatParameter;

// Real signals sent to this process while a main frame runs on the demo point: the toolkit wakes
// the event loop, which ends the frame in order.

namespace
{

// Runs action once, the first time the event loop runs after ready() holds.
class WhenReady : public wxTimer
{
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : ready(std::move(ready)), action(std::move(action))
    {
        Start(5);
    }
    void Notify() override
    {
        if (done || !ready())
            return;
        done = true;
        action();
    }

    bool done = false;

private:
    std::function<bool()> ready;
    std::function<void()> action;
};

class EndSignalTest : public testing::Test
{
protected:
    EndSignalTest()
    {
        kalvit_test::MakeDemoPoint(point, 2);
        point.Set(AlgorithmVariable, SimValue::Byte(3));
        point.StartMeasure(
            [](std::uint32_t counter) {
                return SimMeasureSample{100.0f + counter % 7, 1.0f};
            },
            std::chrono::milliseconds(20));
        AppSettings.serialPort = point.DevicePath();
        AppSettings.address = delvo_nexil::Address{255, 255, 255};
        frame = new MainFrame;
        frame->Show();
        EXPECT_TRUE(YieldUntil([this] { return frame->IsShownOnScreen(); }));
        EXPECT_TRUE(HandleEndSignals());
    }

    ~EndSignalTest() override
    {
        RestoreEndSignals();
        if (!FrameIsGone())
            DestroyAndWait(frame);
    }

    bool FrameIsGone() const { return !wxTopLevelWindows.Find(frame); }

    // A series of the current tab that sets both parameters and algorithm 0, rolling both back.
    Series& AddSettingSeries(int quantity)
    {
        SeriesList& list = *frame->GetCurrentSeriesList();
        list.Add(std::make_unique<Series>("Run", 100, 1, 1, quantity, wxString()));
        Series& series = *list.series.back();
        DynParamsSettings settings;
        settings.setParams = settings.rollbackParams = true;
        settings.setAlgorithm = settings.rollbackAlgorithm = true;
        settings.paramNumbers = {FloatParameter, ByteParameter};
        settings.values = {"7.5", "9"};
        settings.algorithm = 0;
        series.SetDynParamsSettings(settings);
        frame->GetCurrentPanelSeries()->AddRow(series);
        return series;
    }

    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
    }

    TempWorkingDirectory workingDirectory;
    kalvit_test::SimulatedPoint point;
    MainFrame* frame = nullptr;
};

TEST_F(EndSignalTest, EachSignalClosesTheFrameWithoutAskingAboutModifiedTabs)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(signal);
        if (FrameIsGone())
        {
            frame = new MainFrame;
            frame->Show();
            ASSERT_TRUE(YieldUntil([this] { return frame->IsShownOnScreen(); }));
        }
        frame->GetCurrentSeriesList()->modified = true;
        AppSettings.width = AppSettings.height = -1;
        // An unexpected question fails the test.
        ASSERT_EQ(kill(getpid(), signal), 0);
        EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
        // As after Exit, the frame left its size for the settings.
        EXPECT_NE(AppSettings.width, -1);
        EXPECT_NE(AppSettings.height, -1);
    }
}

TEST_F(EndSignalTest, ASignalDuringARunDiscardsItsMeasuresAndRollsThePointBack)
{
    Series& series = AddSettingSeries(50);
    frame->GetCurrentPanelSeries()->GetList()->SetItemState(0, wxLIST_STATE_SELECTED,
                                                            wxLIST_STATE_SELECTED);
    WhenReady signal([this]
                     { return frame->GetCurrentPanelMeasures()->GetList()->GetItemCount() > 0; },
                     [] { kill(getpid(), SIGTERM); });

    Command(MenuRunSeries);

    ASSERT_TRUE(signal.done) << "the run ended before the signal";
    // The run's settings, then the saved values back: the rollback reached the point.
    const std::vector<SimRequest> writes = point.Writes();
    const std::vector<std::pair<int, std::vector<std::uint8_t>>> expected = {
        {FloatParameter, SimValue::Float(7.5f).bytes},
        {ByteParameter, SimValue::Byte(9).bytes},
        {AlgorithmVariable, SimValue::Byte(1).bytes},
        {FloatParameter, SimValue::Float(2.5f).bytes},
        {ByteParameter, SimValue::Byte(3).bytes},
        {AlgorithmVariable, SimValue::Byte(3).bytes}};
    ASSERT_EQ(writes.size(), expected.size());
    for (size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ(writes[i].variable, expected[i].first) << i;
        EXPECT_EQ(std::vector<std::uint8_t>(writes[i].data.begin() + 1, writes[i].data.end()),
                  expected[i].second)
            << i;
    }
    // The run kept no measures, and the modified tab was not asked about.
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
}

TEST_F(EndSignalTest, ASignalDuringADocumentReadEndsItAndTheFrameWithoutAQuestion)
{
    // A tab of unsaved series beside the one the archive is read into: the close box would ask.
    frame->AddTab(1, "Unsaved");
    frame->GetTab(1)->GetSeriesList().modified = true;
    frame->GetNotebook()->SetSelection(0);
    wxXmlDocument document;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "archive");
    document.SetRoot(root);
    for (int number = 50000; number >= 1; --number)
    {
        auto* series = new wxXmlNode(root, wxXML_ELEMENT_NODE, "series");
        series->AddAttribute("number", wxString::Format("%d", number));
        series->AddAttribute("name", "S");
        new wxXmlNode(series, wxXML_ELEMENT_NODE, "measures");
    }
    const SeriesList& read = frame->GetTab(0)->GetSeriesList();
    WhenReady signal([&read] { return !read.series.empty(); }, [] { kill(getpid(), SIGTERM); });

    frame->ReadArchiveXml(root->GetChildren());

    ASSERT_TRUE(signal.done) << "the read ended before the signal";
    EXPECT_LT(read.series.size(), 50000u);
    EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
}

// The read of the file's bytes and the pass over them, before the toolkit builds its tree: the
// signal ends Open there, before the tab it would read into is emptied, and then the frame.
TEST_F(EndSignalTest, ASignalWhileADocumentIsLoadedEndsOpenBeforeTheRead)
{
    std::string document = "<archive>";
    for (int series = 0; series < 1000000; ++series)
        document += "<series number=\"1\" name=\"S\"/>";
    document += "</archive>";
    const wxString path = workingDirectory.path() + "/large.xml";
    std::ofstream(path.utf8_string(), std::ios::binary) << document;
    AppSettings.pathXML = workingDirectory.path();
    AddSettingSeries(1);
    WhenReady signal([this] { return frame->IsBusy(); }, [] { kill(getpid(), SIGTERM); });

    wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));

    ASSERT_TRUE(signal.done) << "the load ended before the signal";
    ASSERT_EQ(frame->GetCurrentSeriesList()->series.size(), 1u);
    EXPECT_EQ(frame->GetCurrentSeriesList()->series[0]->GetName(), "Run");
    EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
}

} // namespace
