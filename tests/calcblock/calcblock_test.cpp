#include "tests/calcblock/calcblocktest.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/dialogs/displaylinesbox.h"
#include "app/endsignals.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "device/errorcode.h"
#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "documents/workbook/officeprofile.h"
#include "documents/workbook/signalgroup.h"
#include "documents/workbook/workbookfailure.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/windowtest/viewablewindows.h"
#include "tests/windowtest/xerrorsignored.h"
#include "tests/workbook/observedengine.h"
#include "tests/workbook/workbooktest.h"

using kalvit_test::SimRequest;
using kalvit_test::SimValue;
using kalvit_test::demo::ByteParameter;
using kalvit_test::demo::FloatParameter;

// Last: the X headers define macros such as None.
#include <X11/Xlib.h>

namespace
{

TEST_F(CalcBlockTest, ANewWorkbookIsCreatedFilledSavedAndLeftOpen)
{
    GiveTheThirdSeriesTheWorkbook();

    // Saved with the header and series 1 to 3, numbers as numbers; no box came (an unexpected
    // dialog fails the test).
    const XlsContent saved = ReadXls(workbook);
    EXPECT_EQ(saved.Text("B6"), "Series 1");
    EXPECT_EQ(saved.Text("B10"), "Series 2");
    EXPECT_EQ(saved.Text("B14"), "Series 3");
    EXPECT_EQ(saved.Text("C5"), "Average");
    EXPECT_DOUBLE_EQ(saved.Number("C14"), 12.0);
    EXPECT_DOUBLE_EQ(saved.Number("F8"), 12.0);
    EXPECT_EQ(saved.Text("K6"), "Float parameter 1");
    EXPECT_DOUBLE_EQ(saved.Number("L6"), 2.5);
    EXPECT_EQ(saved.merged, (std::set<wxString>{"G1:K4", "M1:P4"}));
    EXPECT_EQ(saved.Cell("M1").colour, "FF0000");
    // Left open, nothing written to the point, the row shows the workbook, the tab is modified.
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_TRUE(point.Writes().empty());
    EXPECT_EQ(SeriesAt(2).GetCalcBlock(), workbook);
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetList()->GetItemText(2, 7), workbook);
    EXPECT_TRUE(frame->GetCurrentSeriesList()->modified);
}

TEST_F(CalcBlockTest, ASignalEndsTheProgramWithTheOfficeAndLeavesNoneOfItsFilesBehind)
{
    // A new workbook stays open in a running office, with its lock file beside it.
    GiveTheThirdSeriesTheWorkbook();
    ASSERT_TRUE(engine->IsRunning());
    const pid_t office = engine->real.OfficeProcessId();
    const wxString profile = engine->real.ProfileFolder();
    const std::vector<std::string> sockets = engine->real.OfficeSockets();
    ASSERT_FALSE(sockets.empty());
    ASSERT_TRUE(wxFileName::FileExists(OfficeLockFilePath(workbook)));

    ASSERT_TRUE(HandleEndSignals());
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    const bool ended =
        YieldUntil([this] { return !wxTopLevelWindows.Find(frame); }, std::chrono::seconds(60));
    RestoreEndSignals();
    ASSERT_TRUE(ended);

    // The office has gone with the frame, and with it its profile, its sockets and the lock;
    // the operator's workbook stays whole.
    EXPECT_NE(kill(office, 0), 0);
    EXPECT_FALSE(wxFileName::DirExists(profile));
    for (const std::string& socket : sockets)
        EXPECT_NE(access(socket.c_str(), F_OK), 0) << socket;
    EXPECT_FALSE(wxFileName::FileExists(OfficeLockFilePath(workbook)));
    EXPECT_EQ(ReadXls(workbook).Text("B14"), "Series 3");
}

TEST_F(CalcBlockTest, AnExistingWorkbookWritesItsEvaluatedValuesToThePointAndShowsItsLines)
{
    GiveTheThirdSeriesTheWorkbook();
    WriteFormulas();
    point.ClearRequests();
    frame->GetCurrentSeriesList()->modified = false;

    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""),
                  ExpectMessage("Gain 5\nMode 4\n", wxID_OK));

    const std::vector<SimRequest> writes = point.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].variable, FloatParameter);
    EXPECT_EQ(WrittenValue(writes[0]), SimValue::Float(5.0f).bytes);
    EXPECT_EQ(writes[1].variable, ByteParameter);
    EXPECT_EQ(WrittenValue(writes[1]), SimValue::Byte(4).bytes);
    // The written description is the tab's now; the workbook is closed; command 16 leaves the
    // modified flag alone.
    EXPECT_EQ(boost::any_cast<float>(frame->GetTab(0)->GetPointInfo().params.at(0).GetValue()),
              5.0f);
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);
    EXPECT_THROW(engine->real.GetCell("J6"), WorkbookFailure);
}

TEST_F(CalcBlockTest, ACachedDescriptionIsUsedAndAPortThatDoesNotOpenIsReportedAfterTheReadBack)
{
    GiveTheThirdSeriesTheWorkbook();
    WriteFormulas();
    // The point as the tab last knew it: the block reads nothing from the point.
    PointInfo cached;
    {
        delvo_nexil::SerialPortNexilProtocol link(AppSettings.serialPort.ToAscii().data());
        link.ReadPointInfo(AppSettings.address, cached);
    }
    frame->GetTab(0)->SetPointInfo(cached);
    point.ClearRequests();
    AppSettings.serialPort = folder.File("no-such-port");

    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""),
                  ExpectMessage(ExchangeErrorText(delvo_nexil::SerialPortError), wxID_OK));

    EXPECT_TRUE(point.Requests().empty());
    // No line box came, and the workbook stays open.
    EXPECT_DOUBLE_EQ(engine->real.GetCell("J6").number, 5.0);
}

TEST_F(CalcBlockTest, AParameterWithoutATextFormEndsTheBlockBeforeAnythingIsSavedOrWritten)
{
    GiveTheThirdSeriesTheWorkbook();
    const std::string saved = FileBytes(workbook);
    point.AddParameter("Count", SimValue::Int32(5));
    point.ClearRequests();

    wxTEST_DIALOG(Command(MenuRunCalcBlock),
                  ExpectMessage(ExchangeErrorText(delvo_nexil::UnsupportedDataFormat), wxID_OK));

    EXPECT_TRUE(point.Writes().empty());
    EXPECT_EQ(FileBytes(workbook), saved);
    EXPECT_TRUE(engine->IsRunning());
}

// An office killed during the read-back, before any value has reached the point: the block runs
// once more on a fresh office, and only a second kill is reported; the next block works.
TEST_F(CalcBlockTest, AnEngineKilledDuringTheReadBackRunsTheBlockAgainAndOnlyASecondKillIsTold)
{
    GiveTheThirdSeriesTheWorkbook();
    WriteFormulas();
    point.ClearRequests();
    // Each office at its first read, as long as kills are left.
    int kills = 0;
    pid_t killed = 0;
    engine->before = [&](EngineOperation operation)
    {
        const pid_t office = engine->real.OfficeProcessId();
        if (operation == EngineOperation::ReadCell && kills > 0 && office != killed)
        {
            --kills;
            killed = office;
            EXPECT_TRUE(SignalGroup(office, SIGKILL));
        }
    };

    kills = 1;
    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""), ExpectFileDialog(""),
                  ExpectMessage("Gain 5\nMode 4\n", wxID_OK));
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(point.Writes().size(), 2u);

    point.ClearRequests();
    kills = 2;
    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""), ExpectFileDialog(""),
                  ExpectMessage("Calc ended unexpectedly, so the calculation block could not be "
                                "finished.",
                                wxID_OK));
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(point.Writes().empty());

    // A fresh engine opens the saved workbook with its formulas, from the values that the first
    // block wrote.
    engine->before = nullptr;
    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""),
                  ExpectMessage("Gain 10\nMode 5\n", wxID_OK));
    EXPECT_EQ(point.Writes().size(), 2u);
}

TEST_F(CalcBlockTest, CommandsNeedASelectedSeriesWithAWorkbook)
{
    SelectRow(-1);
    for (int id : {MenuCalcBlock, MenuRunCalcBlock})
    {
        frame->GetCurrentPanelSeries()->SetCurrentRow(1);
        wxTEST_DIALOG(Command(id), ExpectMessage("Need select item", wxID_OK));
        EXPECT_EQ(frame->GetCurrentPanelSeries()->GetCurrentRow(), -1);
    }
    SelectRow(1);
    wxTEST_DIALOG(Command(MenuRunCalcBlock),
                  ExpectMessage("Series not have calculation block", wxID_OK));
    // No workbook chosen: nothing changes.
    wxTEST_DIALOG(Command(MenuCalcBlock), ExpectFileDialog(""));
    EXPECT_EQ(SeriesAt(1).GetCalcBlock(), "");
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);
    EXPECT_FALSE(engine->IsRunning());
}

TEST_F(CalcBlockTest, TheBlockFollowsARunThatTheOperatorDeclined)
{
    SeriesAt(1).SetCalcBlock(workbook);
    SelectRow(1);
    wxTEST_DIALOG(Command(MenuRunSeries),
                  ExpectMessage("Are you sure want run series again", wxID_NO),
                  ExpectFileDialog(""));
    // Series 1 and 2 went into the new workbook.
    const XlsContent saved = ReadXls(workbook);
    EXPECT_EQ(saved.Text("B10"), "Series 2");
    EXPECT_EQ(saved.Text("B14"), "");
}

TEST_F(CalcBlockTest, AChosenNameWithoutAnExtensionGetsXls)
{
    SelectRow(2);
    wxTEST_DIALOG(Command(MenuCalcBlock), ExpectFileDialog(folder.File("calc")),
                  ExpectFileDialog(""));
    EXPECT_EQ(SeriesAt(2).GetCalcBlock(), workbook);
    EXPECT_EQ(ReadXls(workbook).Text("B14"), "Series 3");
}

// The save-as question, noting whether the wait cursor showed while it was asked.
class SaveCopyAnswer : public wxExpectModalBase<wxFileDialog, SaveCopyAnswer>
{
public:
    SaveCopyAnswer(const wxString& path, bool* busy) : answer(path), busy(busy) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *busy = wxIsBusy();
        return answer.OnInvoked(dialog);
    }

private:
    // Only its answer is used.
    struct Answer : ExpectFileDialog
    {
        using ExpectFileDialog::ExpectFileDialog;
        using ExpectFileDialog::OnInvoked;
    } answer;
    bool* busy;
};

TEST_F(CalcBlockTest, ACopyThatCannotBeWrittenIsToldOnceAndTheBlockGoesOnWithTheWaitCursor)
{
    GiveTheThirdSeriesTheWorkbook();
    WriteFormulas();
    point.ClearRequests();
    // The copy would replace a folder.
    ASSERT_TRUE(wxFileName::Mkdir(folder.File("copy.xls")));
    std::map<EngineOperation, int> idle;
    engine->before = [&](EngineOperation operation)
    {
        if (!wxIsBusy())
            ++idle[operation];
    };
    bool busyAtTheQuestion = true;

    wxTEST_DIALOG(Command(MenuRunCalcBlock),
                  SaveCopyAnswer(folder.File("copy"), &busyAtTheQuestion),
                  ExpectMessage("Cann't save file " + folder.File("copy.xls") + "!", wxID_OK),
                  ExpectMessage("Gain 5\nMode 4\n", wxID_OK));

    engine->before = nullptr;
    EXPECT_EQ(point.Writes().size(), 2u);
    // Every call of the office showed the wait cursor, the questions did not.
    EXPECT_TRUE(idle.empty()) << idle.size() << " kinds of call without it";
    EXPECT_FALSE(busyAtTheQuestion);
    EXPECT_FALSE(wxIsBusy());
}

// The box of the display lines that do not fit the screen, seen as shown.
class ExpectDisplayLinesBox : public wxExpectModalBase<DisplayLinesBox, ExpectDisplayLinesBox>
{
public:
    explicit ExpectDisplayLinesBox(const wxString& lines) : lines(lines) {}

protected:
    int OnInvoked(DisplayLinesBox* box) const override
    {
        box->Show();
        EXPECT_TRUE(YieldUntil([&] { return box->IsShownOnScreen(); }));
        const wxRect area = wxDisplay(0u).GetClientArea();
        const wxRect shown = box->GetScreenRect();
        EXPECT_EQ(box->GetTitle(), "Information");
        EXPECT_EQ(box->GetParent(), nullptr);
        EXPECT_EQ(shown.GetHeight(), area.GetHeight());
        EXPECT_TRUE(area.Contains(shown)) << "the box leaves the screen";
        const wxWindow* ok = box->FindWindow(wxID_OK);
        EXPECT_TRUE(ok != nullptr && ok->IsShownOnScreen() && area.Contains(ok->GetScreenRect()));
        bool icon = false;
        for (const wxWindow* child : box->GetChildren())
        {
            const auto* bitmap = dynamic_cast<const wxStaticBitmap*>(child);
            icon = icon || (bitmap != nullptr && bitmap->GetBitmap().IsOk());
        }
        EXPECT_TRUE(icon);
        EXPECT_EQ(box->GetText()->GetValue(), lines);
        // The text scrolls within the box.
        EXPECT_LT(box->GetText()->GetSize().GetHeight(), box->GetText()->GetCharHeight() * 200);
        box->Hide();
        return wxID_OK;
    }

private:
    wxString lines;
};

TEST_F(CalcBlockTest, LinesThatDoNotFitTheScreenAreShownInABoxOfItsHeightThatScrolls)
{
    GiveTheThirdSeriesTheWorkbook();
    WriteFormulas();
    engine->real.SetCellTyped("N5", "200");
    wxString lines = "Gain 5\nMode 4\n";
    for (int t = 2; t < 200; ++t)
        lines << " \n";

    wxTEST_DIALOG(Command(MenuRunCalcBlock), ExpectFileDialog(""), ExpectDisplayLinesBox(lines));
}

// Once the run's last measure is shown, while the run pauses after it: the first row of the first
// tab is selected and the second tab turned to, as clicks on them would once the progress dialog
// hides.
class SelectElsewhereDuringTheRun : public wxTimer
{
public:
    explicit SelectElsewhereDuringTheRun(MainFrame& frame) : frame(frame) { Start(10); }
    void Notify() override
    {
        const PanelMeasures& measures = *frame.GetTab(0)->GetPanelMeasures();
        if (!frame.IsBusy() || measures.GetList()->GetItemCount() != 1)
            return;
        frame.GetTab(0)->GetPanelSeries()->GetList()->SetItemState(0, wxLIST_STATE_SELECTED,
                                                                   wxLIST_STATE_SELECTED);
        frame.GetNotebook()->SetSelection(1);
        done = true;
        Stop();
    }

    bool done = false;

private:
    MainFrame& frame;
};

TEST_F(CalcBlockTest, ARunAndItsBlockKeepToTheTabAndSeriesTheyStartedOn)
{
    Series& run = SeriesAt(1);
    run.SetCalcBlock(workbook);
    run.SetQuantity(1);
    frame->AddTab(1, "Other");
    SeriesList& other = frame->GetTab(1)->GetSeriesList();
    other.Add(MeasuredSeries("Elsewhere", {1.0f}, 1.0, 1, 1));
    frame->GetTab(1)->GetPanelSeries()->AddRow(*other.series.back());
    frame->GetNotebook()->SetSelection(0);
    SelectRow(1);
    const wxString firstRowTrueValue =
        frame->GetTab(0)->GetPanelSeries()->GetList()->GetItemText(0, 2);

    SelectElsewhereDuringTheRun select(*frame);
    wxTEST_DIALOG(Command(MenuRunSeries),
                  ExpectMessage("Are you sure want run series again", wxID_YES),
                  ExpectFileDialog(""));
    ASSERT_TRUE(select.done);

    // The run's series holds its measure, its own row shows it, and its tab's measures panel.
    PanelSeries& panel = *frame->GetTab(0)->GetPanelSeries();
    EXPECT_EQ(run.GetMeasureCount(), 1);
    EXPECT_EQ(panel.GetCurrentRow(), 1);
    EXPECT_EQ(panel.GetFirstSelectedRow(), 1);
    EXPECT_EQ(panel.GetList()->GetItemText(1, 2), run.TrueValueWithUnitText());
    EXPECT_EQ(panel.GetList()->GetItemText(0, 2), firstRowTrueValue);
    EXPECT_EQ(frame->GetTab(0)->GetPanelMeasures()->GetAverage()->GetValue(), run.AverageText());
    EXPECT_EQ(frame->GetTab(1)->GetPanelMeasures()->GetAverage()->GetValue(),
              other.series[0]->AverageText());
    EXPECT_FALSE(frame->GetTab(0)->GetPointInfo().params.empty());
    EXPECT_TRUE(frame->GetTab(1)->GetPointInfo().params.empty());
    // The block exported the run's tab up to the run's series.
    const XlsContent saved = ReadXls(workbook);
    EXPECT_EQ(saved.Text("B6"), "Series 1");
    EXPECT_EQ(saved.Text("B10"), "Series 2");
    EXPECT_EQ(saved.Text("B14"), "");
}

class NoEngineTest : public CalcBlockTest
{
protected:
    static LibreOfficeOptions Missing()
    {
        LibreOfficeOptions options = HeadlessOptions();
        options.program = "/nonexistent/soffice.bin";
        return options;
    }
    NoEngineTest() : CalcBlockTest(Missing()) {}
};

TEST_F(NoEngineTest, EveryBlockTriesAgainAndSaysSoTwice)
{
    SeriesAt(0).SetCalcBlock(workbook);
    SelectRow(0);
    for (int block = 0; block < 2; ++block)
        wxTEST_DIALOG(Command(MenuRunCalcBlock),
                      ExpectMessage("Error open or create file", wxID_OK),
                      ExpectMessage("Error open or create file", wxID_OK));
    EXPECT_TRUE(point.Writes().empty());
}

// The options of an engine with Calc's window, as the operator has it, on a pipe whose name the
// test knows.
struct WindowedOptions
{
    WindowedOptions() { options.headless = false; }

    LibreOfficeOptions options = OperatedOptions();
};

class CalcBlockEndTest : protected WindowedOptions, public CalcBlockTest
{
protected:
    CalcBlockEndTest() : CalcBlockTest(options) {}

    // Calc started with a document of the operator's, changed and not saved, in its window.
    void StartWithHisDocument()
    {
        // The office's own window toolkit, whose questions the operator's script can answer.
        setenv("SAL_USE_VCLPLUGIN", "gen", 1);
        const bool started = engine->Start();
        unsetenv("SAL_USE_VCLPLUGIN");
        ASSERT_TRUE(started);
        Operate(options, engine->real, {"edit", own, "A1", "5"});
    }

    const wxString own = folder.File("own.ods");
};

// Exit or the close box while Calc asks about the operator's own unsaved document: the program
// shows a notice of the question while he answers in Calc's window, and Cancel there keeps the
// program, Calc and his document, as No at the program's own question would.
TEST_F(CalcBlockEndTest, CancelAtCalcsQuestionKeepsTheProgramAndCalcWithHisDocument)
{
    if (!ProgramHasDisplay())
        GTEST_SKIP() << "Calc asks in its window only";
    ASSERT_NO_FATAL_FAILURE(StartWithHisDocument());

    const std::set<unsigned long> before = ViewableTopWindows(wxGetX11Display(), getpid());
    bool noticeShown = false;
    std::string answer;
    std::thread operatorsHand(
        [&]
        {
            // Through a connection of its own, as the program's thread waits for Calc.
            if (Display* display = XOpenDisplay(nullptr))
            {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (!noticeShown && std::chrono::steady_clock::now() < deadline)
                {
                    for (unsigned long window : ViewableTopWindows(display, getpid()))
                        noticeShown = noticeShown || before.count(window) == 0;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                XCloseDisplay(display);
            }
            answer = Operate(options, engine->real, {"answer", "cancel"});
        });
    EXPECT_FALSE(frame->Close());
    operatorsHand.join();

    EXPECT_TRUE(noticeShown) << "the program showed no notice while Calc asked";
    EXPECT_EQ(answer, "cancel");
    EXPECT_TRUE(wxTopLevelWindows.Find(frame));
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_EQ(Operate(options, engine->real, {"state", own}), "modified");
    // The fixture's end finds nothing to ask about.
    Operate(options, engine->real, {"close", own});
}

// The place on the screen of a top-level window; empty once it has gone.
wxRect ScreenRectOf(Display* display, unsigned long window)
{
    const XErrorsIgnored ignored(display);
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(x, y, attributes.width, attributes.height);
}

// The session ends (SIGTERM) while Calc asks about the operator's document at Exit: the program's
// notice of the question leaves the question free, and the question gets only a short bound
// before Calc is ended with the program, leaving no lock file beside his document.
TEST_F(CalcBlockEndTest, ASignalWhileCalcAsksAtExitEndsCalcSoonAndLeavesNoLockOfHisDocument)
{
    if (!ProgramHasDisplay())
        GTEST_SKIP() << "Calc asks in its window only";
    ASSERT_NO_FATAL_FAILURE(StartWithHisDocument());
    const pid_t office = engine->real.OfficeProcessId();
    ASSERT_TRUE(PathExists(std::string(OfficeLockFilePath(own).fn_str())));

    Display* display = wxGetX11Display();
    const std::set<unsigned long> ours = ViewableTopWindows(display, getpid());
    // His document's window, which stands before Calc asks.
    ASSERT_TRUE(YieldUntil([&] { return !ViewableTopWindows(display, office).empty(); },
                           std::chrono::seconds(30)));
    const std::set<unsigned long> calcs = ViewableTopWindows(display, office);
    wxRect notice;
    wxRect question;
    std::chrono::steady_clock::time_point signalled{};
    ASSERT_TRUE(HandleEndSignals());
    std::thread session(
        [&]
        {
            // Through a connection of its own, as the program's thread waits for Calc.
            Display* own = XOpenDisplay(nullptr);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (own != nullptr && (notice.IsEmpty() || question.IsEmpty()) &&
                   std::chrono::steady_clock::now() < deadline)
            {
                for (unsigned long window : ViewableTopWindows(own, getpid()))
                    if (ours.count(window) == 0)
                        notice = ScreenRectOf(own, window);
                for (unsigned long window : ViewableTopWindows(own, office))
                    if (calcs.count(window) == 0)
                        question = ScreenRectOf(own, window);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (own != nullptr)
                XCloseDisplay(own);
            signalled = std::chrono::steady_clock::now();
            kill(getpid(), SIGTERM);
        });
    const bool closed = frame->Close();
    session.join();
    const bool ended =
        YieldUntil([this] { return !wxTopLevelWindows.Find(frame); }, std::chrono::seconds(60));
    const auto waited = std::chrono::steady_clock::now() - signalled;
    RestoreEndSignals();

    ASSERT_FALSE(notice.IsEmpty()) << "the program showed no notice while Calc asked";
    ASSERT_FALSE(question.IsEmpty()) << "Calc asked nothing";
    EXPECT_FALSE(notice.Intersects(question))
        << "the notice (" << notice.x << ", " << notice.y << ", " << notice.width << " x "
        << notice.height << ") hides part of Calc's question (" << question.x << ", "
        << question.y << ", " << question.width << " x " << question.height << ")";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ended);
    // Well below the answer's limit of minutes: the short bound of seconds.
    EXPECT_LT(waited, std::chrono::seconds(30));
    // The engine went with the frame.
    EXPECT_NE(kill(office, 0), 0);
    EXPECT_FALSE(PathExists(std::string(OfficeLockFilePath(own).fn_str())));
}

} // namespace
