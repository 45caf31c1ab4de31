#include <limits>
#include <ostream>

#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/measurerows.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"
#include "app/run/progressscale.h"
#include "app/settings/appsettings.h"
#include "device/errorcode.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/run/casefixture.h"
#include "tests/run/runwindow.h"

using kalvit_test::FaultSpec;
using kalvit_test::SimMeasureSample;
using kalvit_test::SimRequest;
using kalvit_test::SimValue;
using kalvit_test::demo::AlgorithmVariable;
using kalvit_test::demo::ByteParameter;
using kalvit_test::demo::FloatParameter;
using kalvit_test::demo::UnitTextVariable;

namespace
{

// The demo point with its two parameters (a float 2.5 and a byte 3), at algorithm 3, serving a
// fresh sample every 20 ms whose value and pulses follow its counter.
class SeriesRunTest : public RunWindowTest
{
protected:
    SeriesRunTest()
    {
        point.Set(AlgorithmVariable, SimValue::Byte(3));
        point.StartMeasure(
            [](std::uint32_t counter)
            {
                return SimMeasureSample{100.0f + static_cast<float>(counter % 7),
                                        static_cast<float>(counter % 5)};
            },
            std::chrono::milliseconds(20));
    }

    // A series that sets its parameters and algorithm 0 and rolls both back.
    Series& AddSettingSeries(int quantity, int time)
    {
        Series& series = AddSeries("Run", 100, quantity, time);
        DynParamsSettings settings;
        settings.setParams = settings.rollbackParams = true;
        settings.setAlgorithm = settings.rollbackAlgorithm = true;
        settings.paramNumbers = {FloatParameter, ByteParameter, 117};
        // Three texts for two parameters: the third has no parameter to go to.
        settings.values = {"7.5", "9", "11"};
        settings.algorithm = 0;
        series.SetDynParamsSettings(settings);
        return series;
    }

    void Run(int row)
    {
        SelectRow(row);
        Command(MenuRunSeries);
    }

    // The measures that the point's samples make, s samples to a measure.
    std::vector<Measure> MeasuresOfTakenSamples(int samplesPerMeasure) const
    {
        const std::vector<SimMeasureSample> samples = TakenSamples();
        std::vector<Measure> measures;
        for (size_t first = 0; first + samplesPerMeasure <= samples.size();
             first += samplesPerMeasure)
        {
            float values = 0;
            float pulses = 0;
            for (int k = 0; k < samplesPerMeasure; ++k)
            {
                values += samples[first + k].value;
                pulses += samples[first + k].pulses;
            }
            measures.emplace_back(values / samplesPerMeasure, "Bq",
                                  pulses != 0 ? pulses / samplesPerMeasure : 0, pulses);
        }
        return measures;
    }

    void ExpectStatusPanelReset()
    {
        PanelStatus* status = frame->GetCurrentPanelStatus();
        for (int bit = 1; bit <= 16; ++bit)
            EXPECT_EQ(status->GetLabel(bit)->GetLabel(), " ") << bit;
    }

    static std::vector<std::uint8_t> WrittenValue(const SimRequest& write)
    {
        return std::vector<std::uint8_t>(write.data.begin() + 1, write.data.end());
    }
};

TEST_F(SeriesRunTest, ARunSetsTheParametersSamplesAndRollsBack)
{
    Series& series = AddSettingSeries(2, 2);

    Run(0);

    // Written in order: both parameters, algorithm index 0 as 1, then the saved values back.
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
        EXPECT_EQ(WrittenValue(writes[i]), expected[i].second) << i;
    }
    // The samples come between the settings and the rollback.
    const std::vector<SimRequest> requests = point.Requests();
    for (const SimRequest& request : requests)
        if (request.variable == kalvit_test::SimulatedPoint::MeasureVariable)
        {
            EXPECT_GT(request.received, writes[2].received);
            EXPECT_LT(request.received, writes[3].received);
        }
    EXPECT_EQ(point.Get(FloatParameter), SimValue::Float(2.5f));
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(3));

    // The series holds what the point served, and the panels show it.
    const std::vector<Measure> measures = MeasuresOfTakenSamples(2);
    ASSERT_EQ(TakenSamples().size(), 4u);
    const Series served(measures, "Run", 100, 1, 2, 2, wxString());
    ASSERT_EQ(series.GetMeasureCount(), 2);
    PanelMeasures* panel = frame->GetCurrentPanelMeasures();
    ASSERT_EQ(MeasureRows(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(series.MeasureValueText(i), served.MeasureValueText(i));
        EXPECT_EQ(series.MeasurePulsesText(i), served.MeasurePulsesText(i));
        EXPECT_EQ(series.MeasureCountingRateText(i), served.MeasureCountingRateText(i));
        EXPECT_EQ(series.MeasureUnitText(i), "Bq");
        const auto texts = SeriesMeasureRowTexts(served, i);
        for (int column = 0; column < MeasureColumnCount; ++column)
            EXPECT_EQ(panel->GetList()->GetItemText(i, column), texts[column]) << i << column;
    }
    EXPECT_EQ(panel->GetAverage()->GetValue(), served.AverageText());
    EXPECT_EQ(panel->GetMinimum()->GetValue(), served.MinimumText());
    EXPECT_EQ(panel->GetMaximum()->GetValue(), served.MaximumText());
    EXPECT_EQ(panel->GetDeviation()->GetValue(), served.DeviationText());
    EXPECT_EQ(panel->GetDigression()->GetValue(), served.RelativeErrorText());
    EXPECT_EQ(SeriesCell(0, 2), series.TrueValueWithUnitText());

    // The tab keeps the point as it was before the run.
    const PointInfo cached = frame->GetTab(0)->GetPointInfo();
    ASSERT_EQ(cached.params.size(), 2u);
    EXPECT_EQ(boost::any_cast<float>(cached.params[0].GetValue()), 2.5f);
    EXPECT_EQ(cached.algorithm, 3);
    ExpectStatusPanelReset();
    EXPECT_TRUE(CurrentList().modified);
    EXPECT_EQ(ReadRetryLog(), "");
}

TEST_F(SeriesRunTest, WithoutRollbackThePointKeepsTheSeriesParameters)
{
    Series& series = AddSettingSeries(0, 1);
    DynParamsSettings settings = series.GetDynParamsSettings();
    settings.rollbackParams = false;
    settings.rollbackAlgorithm = false;
    series.SetDynParamsSettings(settings);

    Run(0);

    EXPECT_EQ(point.Writes().size(), 3u);
    EXPECT_EQ(point.Get(FloatParameter), SimValue::Float(7.5f));
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(1));
    EXPECT_EQ(boost::any_cast<float>(frame->GetTab(0)->GetPointInfo().params.at(0).GetValue()),
              2.5f);
    // A quantity of 0 succeeds with no measures.
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_TRUE(TakenSamples().empty());
}

TEST_F(SeriesRunTest, TheAlgorithmIsWrittenAsIndexPlusOneAndThePointIsAskedNothingElse)
{
    // The demo point offers three algorithms and runs algorithm 3; the rollback writes it back.
    // Whether it offers the one written is its answer's to tell: the run asks no count.
    const std::pair<std::int32_t, std::vector<int>> cases[] = {
        {0, {1, 3}}, {2, {3, 3}}, {3, {4, 3}}, {44, {45, 3}}, {254, {255, 3}}, {-1, {3}},
    };
    point.SetFault(kalvit_test::demo::AlgorithmCountVariable,
                   FaultSpec{kalvit_test::Fault::ErrorAnswer, delvo_nexil::UnknownVariable});
    Series& series = AddSettingSeries(0, 1);
    for (const auto& [index, written] : cases)
    {
        DynParamsSettings settings = series.GetDynParamsSettings();
        settings.algorithm = index;
        series.SetDynParamsSettings(settings);
        point.ClearRequests();

        Run(0);

        std::vector<int> algorithms;
        for (const SimRequest& write : point.Writes())
            if (write.variable == AlgorithmVariable)
                algorithms.push_back(WrittenValue(write).at(0));
        EXPECT_EQ(algorithms, written) << index;
        for (const SimRequest& request : point.Requests())
            EXPECT_NE(request.variable, kalvit_test::demo::AlgorithmCountVariable) << index;
        EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(3)) << index;
    }
}

TEST_F(SeriesRunTest, AnAlgorithmThatThePointRefusesIsReportedAndEndsThePreparation)
{
    Series& series = AddSettingSeries(1, 1);
    point.SetWriteFault(AlgorithmVariable,
                        FaultSpec{kalvit_test::Fault::ErrorAnswer, delvo_nexil::UnknownVariable});

    wxTEST_DIALOG(Run(0),
                  ExpectMessage(ExchangeErrorText(delvo_nexil::UnknownVariable), wxID_OK));

    // As after any failed preparation: the parameters written before stay, no sample is taken,
    // nothing is rolled back and the series keeps what it had.
    const std::vector<SimRequest> writes = point.Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2].variable, AlgorithmVariable);
    EXPECT_EQ(WrittenValue(writes[2]), SimValue::Byte(1).bytes);
    EXPECT_EQ(point.Get(FloatParameter), SimValue::Float(7.5f));
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(3));
    EXPECT_TRUE(TakenSamples().empty());
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_TRUE(frame->GetTab(0)->GetPointInfo().params.empty());
    ExpectStatusPanelReset();
}

TEST_F(SeriesRunTest, ASeriesWithResultsAsksAndAnythingButYesLeavesEverything)
{
    Series& series = AddSeriesWithMeasures("Done", {{4, "Bq", 1, 1}, {6, "Bq", 1, 1}});
    PanelStatus* status = frame->GetCurrentPanelStatus();
    status->GetLabel(1)->SetLabel("Left by the last run");
    frame->ShowSeriesMeasures(0);

    // Cancel is what Escape and the close box of the question answer.
    for (int answer : {wxID_NO, wxID_CANCEL})
        wxTEST_DIALOG(Run(0), ExpectMessage("Are you sure want run series again", answer));

    EXPECT_TRUE(point.Requests().empty());
    EXPECT_EQ(series.GetMeasureCount(), 2);
    EXPECT_EQ(MeasureRows(), 2);
    EXPECT_EQ(status->GetLabel(1)->GetLabel(), "Left by the last run");
    EXPECT_TRUE(CurrentList().modified);
}

TEST_F(SeriesRunTest, ASeriesWithResultsRunsAgainAfterYes)
{
    Series& series = AddSeriesWithMeasures("Done", {{4, "Bq", 1, 1}, {6, "Bq", 1, 1}});

    wxTEST_DIALOG(Run(0), ExpectMessage("Are you sure want run series again", wxID_YES));

    ASSERT_EQ(series.GetMeasureCount(), 1);
    EXPECT_EQ(series.MeasureValueText(0),
              Series(MeasuresOfTakenSamples(1), "", 0, 1, 1, 1, "").MeasureValueText(0));
}

struct CancelCase
{
    int answer;
    int measures;
    bool hasResults;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << "answer " << c.answer;
}

using CancelAnswer = CaseTest<SeriesRunTest, CancelCase>;

TEST_P(CancelAnswer, DecidesWhatTheSeriesKeeps)
{
    const CancelCase& c = GetParam();
    Series& series = AddSettingSeries(3, 1);
    // Cancel is pressed once the first measure has arrived.
    DuringRun cancel([this] { return MeasureRows() >= 1 && PressProgressCancel(); });

    wxTEST_DIALOG(Run(0), ExpectMessage("Are you want save received result", c.answer));

    EXPECT_EQ(series.GetMeasureCount(), c.measures);
    EXPECT_EQ(series.IsScaled(), c.hasResults);
    EXPECT_EQ(MeasureRows(), c.measures);
    // The rollback ran whatever the answer.
    const std::vector<SimRequest> writes = point.Writes();
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(point.Get(FloatParameter), SimValue::Float(2.5f));
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(3));
    ExpectStatusPanelReset();
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelAnswer,
                         testing::Values(CancelCase{wxID_YES, 1, true},
                                         CancelCase{wxID_NO, 0, false},
                                         CancelCase{wxID_CANCEL, 3, true}));

TEST_F(SeriesRunTest, FailedUnitTextReadsEndTheRunWithoutRollback)
{
    Series& series = AddSettingSeries(3, 1);
    // The unit text fails four times once the first measure has arrived.
    DuringRun failUnitText(
        [this]
        {
            if (MeasureRows() < 1)
                return false;
            point.FailNextRequestsOf(UnitTextVariable, 4,
                                     FaultSpec{kalvit_test::Fault::ErrorAnswer, 5});
            return true;
        });

    wxTEST_DIALOG(Run(0), ExpectMessage(ExchangeErrorText(5), wxID_OK));

    EXPECT_EQ(ReadRetryLog(),
              "In catch 1 measure\nIn catch 2 measure\nIn catch 3 measure\nIn catch 4 measure\n");
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_FALSE(series.IsScaled());
    // The measure received before the failure stays in view.
    EXPECT_EQ(MeasureRows(), 1);
    // No rollback: the point keeps the series' parameters and algorithm, the cache stays empty.
    EXPECT_EQ(point.Writes().size(), 3u);
    EXPECT_EQ(point.Get(FloatParameter), SimValue::Float(7.5f));
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(1));
    EXPECT_TRUE(frame->GetTab(0)->GetPointInfo().params.empty());
    ExpectStatusPanelReset();
}

TEST_F(SeriesRunTest, APortThatDoesNotOpenIsReported)
{
    Series& series = AddSettingSeries(1, 1);
    AppSettings.serialPort = workingDirectory.path() + "/no-such-port";

    wxTEST_DIALOG(Run(0), ExpectMessage(ExchangeErrorText(delvo_nexil::SerialPortError), wxID_OK));

    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_TRUE(point.Requests().empty());
    EXPECT_TRUE(CurrentList().modified);
    ExpectStatusPanelReset();
}

TEST_F(SeriesRunTest, AFailedPreparationLeavesThePointAndTheSeries)
{
    Series& series = AddSettingSeries(1, 1);
    point.FailNextRequest(FaultSpec{kalvit_test::Fault::ErrorAnswer, 4});

    wxTEST_DIALOG(Run(0), ExpectMessage(ExchangeErrorText(4), wxID_OK));

    EXPECT_TRUE(point.Writes().empty());
    EXPECT_TRUE(TakenSamples().empty());
    EXPECT_EQ(series.GetMeasureCount(), 0);
    EXPECT_TRUE(frame->GetTab(0)->GetPointInfo().params.empty());
    ExpectStatusPanelReset();
}

TEST_F(SeriesRunTest, CommandsDuringTheLastMeasureAreRefused)
{
    AddSeries("Other", 1, 1, 1);
    Series& series = AddSettingSeries(2, 1);
    // Delete, F2, Ctrl+N and Ctrl+W arrive while the last measure is taken: handled at once, as
    // the key of the series list, and queued for the yields that follow.
    DuringRun keys(
        [this]
        {
            if (MeasureRows() < 1)
                return false;
            const int commands[] = {MenuDeleteSeries, MenuRunSeries, MenuNewSeries, MenuDeleteTab};
            for (int id : commands)
            {
                Command(id);
                wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, id));
            }
            wxListCtrl* list = frame->GetCurrentPanelSeries()->GetList();
            wxListEvent key(wxEVT_LIST_KEY_DOWN, list->GetId());
            key.SetEventObject(list);
            key.SetKeyCode(WXK_DELETE);
            list->ProcessWindowEvent(key);
            return true;
        });

    Run(1);
    YieldFor(std::chrono::milliseconds(50));

    // No question was asked (an unexpected dialog fails the test), nothing was deleted or added,
    // and the series holds the run's measures.
    EXPECT_EQ(frame->GetTabCount(), 1);
    ASSERT_EQ(CurrentList().series.size(), 2u);
    EXPECT_EQ(CurrentList().series[1].get(), &series);
    EXPECT_EQ(series.GetMeasureCount(), 2);
    EXPECT_EQ(TakenSamples().size(), 2u);
    EXPECT_FALSE(frame->IsBusy());
}

TEST_F(SeriesRunTest, AFailedRollbackAfterTheLastMeasureKeepsTheMeasures)
{
    Series& series = AddSettingSeries(2, 1);
    // The next write of the float parameter is the rollback's first.
    DuringRun failRollback(
        [this]
        {
            if (MeasureRows() < 1)
                return false;
            point.FailNextRequestsOf(FloatParameter, 1,
                                     FaultSpec{kalvit_test::Fault::ErrorAnswer, 4});
            return true;
        });

    wxTEST_DIALOG(Run(0), ExpectMessage(ExchangeErrorText(4), wxID_OK));

    ASSERT_EQ(series.GetMeasureCount(), 2);
    EXPECT_EQ(series.MeasureValueText(1),
              Series(MeasuresOfTakenSamples(1), "", 0, 1, 1, 1, "").MeasureValueText(1));
    EXPECT_EQ(MeasureRows(), 2);
    // The point kept the series' parameters, and the tab does not take them for the point's own.
    EXPECT_EQ(point.Get(AlgorithmVariable), SimValue::Byte(1));
    EXPECT_TRUE(frame->GetTab(0)->GetPointInfo().params.empty());
    ExpectStatusPanelReset();
}

TEST_F(SeriesRunTest, TheProgressDialogLeavesTheStatusIndicatorsInView)
{
    AddSettingSeries(2, 1);
    wxRect dialogRect;
    DuringRun watch(
        [&]
        {
            if (wxProgressDialog* dialog = ShownProgressDialog())
                dialogRect = dialog->GetScreenRect();
            return false;
        });

    Run(0);

    ASSERT_FALSE(dialogRect.IsEmpty());
    EXPECT_FALSE(dialogRect.Intersects(frame->GetCurrentPanelStatus()->GetScreenRect()));
    EXPECT_FALSE(ShownProgressDialog());
}

TEST_F(SeriesRunTest, ARunOfMoreSamplesThanTheProgressRangeHoldsIsScaledToIt)
{
    // Release time x quantity beyond 2^31 samples.
    constexpr std::int32_t Longest = std::numeric_limits<std::int32_t>::max();
    AddSeries("Long", 1, 3, Longest);
    const ProgressScale scale(static_cast<std::int64_t>(Longest) * 3);
    std::vector<std::pair<int, int>> seen;
    DuringRun watch(
        [&]
        {
            wxProgressDialog* dialog = ShownProgressDialog();
            if (!dialog)
                return false;
            seen.emplace_back(dialog->GetValue(), dialog->GetRange());
            // Three samples make the first step of the scaled range: once the fourth is taken,
            // the dialog has shown the third.
            if (TakenSamples().size() < 4)
                return false;
            return PressProgressCancel();
        });

    wxTEST_DIALOG(Run(0), ExpectMessage("Are you want save received result", wxID_NO));

    ASSERT_FALSE(seen.empty());
    for (const auto& [value, range] : seen)
    {
        EXPECT_EQ(range, scale.GetRange());
        EXPECT_GE(value, 0);
        EXPECT_LE(value, scale.Value(static_cast<std::int64_t>(TakenSamples().size())));
    }
    EXPECT_EQ(seen.back().first, scale.Value(3));
}

} // namespace
