// The windows of a tab under many rows, against bare report lists of the same size filled with
// the same texts:
// - fill: 10,000 series of 20 measures each added to a tab's series list (as a document read
//   adds them: the series appended to the tab's list, then their rows), against a bare report
//   list filled row by row with the texts of the same series; with the memory of each;
// - New series: the command in a tab of 10,000 series, with the first row selected (the new
//   series goes on top and every row behind it is renumbered) and with the last one selected;
// - sort: a click on the title of the value column and of the rate column of 10,000 measures,
//   against a bare list sorted with a comparison whose keys are read once before the sort.
//
// Each phase runs in a child process of its own with its own connection to the display; the
// figures are medians of 5 rounds in which the phases take turns. Every timed step ends with one
// pass of the event loop, so that the list has laid out and painted what it shows. The steps
// are functions of their own, kept out of line (FillTab, FillBareList, SortByColumn,
// SortBareList), so that a profiler can count them alone.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_serieswindows [all|fill|new|sort [rounds]]

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>

#include "app/frame/mainframe.h"
#include "app/frame/measurerows.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/seriesrowtexts.h"
#include "bench/benchsupport.h"
#include "bench/windowbench.h"
#include "series/series.h"
#include "series/serieslist.h"

namespace
{

constexpr int Rounds = 5;
constexpr int SeriesCount = 10000;
constexpr int MeasuresPerSeries = 20;
constexpr int SortedMeasures = 10000;
constexpr int NewSeriesRepeats = 10;

using Clock = std::chrono::steady_clock;

std::vector<std::unique_ptr<Series>> ManySeries()
{
    std::vector<std::unique_ptr<Series>> series;
    series.reserve(SeriesCount);
    for (int number = 1; number <= SeriesCount; ++number)
    {
        std::vector<Measure> measures;
        for (int i = 0; i < MeasuresPerSeries; ++i)
            measures.emplace_back(990.0f + 0.37f * i + 0.01f * number, "Bq", 12.5f + 0.1f * i,
                                  1000.0f + i);
        series.push_back(std::make_unique<Series>(measures, wxString::Format("Series %d", number),
                                                  1000.0 + number, number, 10, MeasuresPerSeries,
                                                  number % 10 == 0 ? "/data/book.xls" : ""));
    }
    return series;
}

// Many measures with repeated values, so that the sort meets ties.
std::unique_ptr<Series> SeriesOfManyMeasures()
{
    std::vector<Measure> measures;
    for (int i = 0; i < SortedMeasures; ++i)
        measures.emplace_back(900.0f + static_cast<float>(i * 7919 % 1000) * 0.5f, "Bq",
                              10.0f + static_cast<float>(i * 104729 % 5000) * 0.01f,
                              static_cast<float>(1000 + i % 300));
    return std::make_unique<Series>(measures, "Sorted", 1000.0, 1, 10, SortedMeasures, "");
}

// The series' rows appended to the frame's current tab as a document read adds them, in one
// batch of rows.
void FillTab(MainFrame& frame, std::vector<std::unique_ptr<Series>>& series)
{
    SeriesList& list = *frame.GetCurrentSeriesList();
    PanelSeries& panel = *frame.GetCurrentPanelSeries();
    PanelSeries::RowBatch batch(panel);
    for (std::unique_ptr<Series>& read : series)
    {
        const Series& added = *read;
        list.Add(std::move(read));
        panel.AddRow(added);
    }
    panel.SelectCurrent();
}

MainFrame* ShownFrame()
{
    if (!StartWindows())
        return nullptr;
    auto* frame = new MainFrame;
    return ShowAndWait(*frame) ? frame : nullptr;
}

bool FillOurs(PhaseMeter& meter)
{
    MainFrame* frame = ShownFrame();
    if (!frame)
        return false;
    meter.Start();
    const long startKb = StatusKb("VmRSS");
    std::vector<std::unique_ptr<Series>> series = ManySeries();
    meter.figures.extra[1] = (StatusKb("VmRSS") - startKb) / 1024.0;
    const auto start = Clock::now();
    FillTab(*frame, series);
    YieldOnce();
    meter.figures.extra[0] = MillisecondsSince(start);
    meter.Stop();
    const PanelSeries& panel = *frame->GetCurrentPanelSeries();
    return panel.GetRowCount() == SeriesCount && panel.GetFirstSelectedRow() == SeriesCount - 1 &&
           frame->GetCurrentPanelMeasures()->GetList()->GetItemCount() == MeasuresPerSeries;
}

[[gnu::noinline]] void
FillBareList(wxListCtrl& list, const std::vector<std::array<wxString, SeriesColumnCount>>& texts)
{
    for (long row = 0; row < static_cast<long>(texts.size()); ++row)
    {
        list.InsertItem(row, texts[row][0]);
        for (int column = 1; column < SeriesColumnCount; ++column)
            list.SetItem(row, column, texts[row][column]);
    }
}

bool FillBare(PhaseMeter& meter)
{
    if (!StartWindows())
        return false;
    wxListCtrl* list = nullptr;
    wxListCtrl* measures = nullptr;
    wxFrame* frame = NewBareFrame(list, measures);
    if (!ShowAndWait(*frame))
        return false;
    std::vector<std::array<wxString, SeriesColumnCount>> texts;
    for (const std::unique_ptr<Series>& series : ManySeries())
        texts.push_back(SeriesRowTexts(*series));
    meter.Start();
    const auto start = Clock::now();
    FillBareList(*list, texts);
    YieldOnce();
    meter.figures.extra[0] = MillisecondsSince(start);
    meter.Stop();
    return list->GetItemCount() == SeriesCount;
}

// Answers every dialog with OK, as the operator accepts the proposed new series.
class AcceptEveryDialog : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// The median and the longest of repeated New series commands with row selected before each.
std::pair<double, double> TimeNewSeries(MainFrame& frame, int row)
{
    PanelSeries& panel = *frame.GetCurrentPanelSeries();
    std::vector<double> times;
    for (int repeat = 0; repeat < NewSeriesRepeats; ++repeat)
    {
        const int selected = row < 0 ? panel.GetRowCount() - 1 : row;
        panel.GetList()->SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        YieldOnce();
        const auto start = Clock::now();
        wxCommandEvent command(wxEVT_MENU, MenuNewSeries);
        frame.ProcessWindowEvent(command);
        YieldOnce();
        times.push_back(MillisecondsSince(start));
    }
    return {Median(times), *std::max_element(times.begin(), times.end())};
}

bool RowsNumberedInOrder(const PanelSeries& panel, const SeriesList& list)
{
    if (panel.GetRowCount() != static_cast<int>(list.series.size()))
        return false;
    for (int row = 0; row < panel.GetRowCount(); ++row)
        if (panel.GetList()->GetItemText(row, 0) != wxString::Format("%d", row + 1) ||
            list.series[row]->GetNumber() != row + 1)
            return false;
    return true;
}

bool NewSeries(PhaseMeter& meter)
{
    MainFrame* frame = ShownFrame();
    if (!frame)
        return false;
    std::vector<std::unique_ptr<Series>> series = ManySeries();
    FillTab(*frame, series);
    YieldOnce();
    AcceptEveryDialog accept;
    accept.Register();
    meter.Start();
    std::tie(meter.figures.extra[0], meter.figures.extra[1]) = TimeNewSeries(*frame, 0);
    std::tie(meter.figures.extra[2], meter.figures.extra[3]) = TimeNewSeries(*frame, -1);
    meter.Stop();
    accept.Unregister();
    return RowsNumberedInOrder(*frame->GetCurrentPanelSeries(), *frame->GetCurrentSeriesList()) &&
           frame->GetCurrentPanelSeries()->GetRowCount() == SeriesCount + 2 * NewSeriesRepeats;
}

bool SortOurs(PhaseMeter& meter)
{
    MainFrame* frame = ShownFrame();
    if (!frame)
        return false;
    const std::unique_ptr<Series> series = SeriesOfManyMeasures();
    PanelMeasures& panel = *frame->GetCurrentPanelMeasures();
    panel.ShowSeries(*series);
    YieldOnce();
    meter.Start();
    for (int column : {0, 2})
    {
        const auto start = Clock::now();
        panel.SortByColumn(column);
        YieldOnce();
        meter.figures.extra[column == 0 ? 0 : 1] = MillisecondsSince(start);
    }
    meter.Stop();
    return panel.GetList()->GetItemCount() == SortedMeasures;
}

struct BareKeys
{
    std::vector<double> numbers;
};

int wxCALLBACK CompareBare(wxIntPtr first, wxIntPtr second, wxIntPtr data)
{
    const auto& keys = *reinterpret_cast<const BareKeys*>(data);
    const double difference = keys.numbers[first] - keys.numbers[second];
    return difference < -1e-8 ? -1 : difference > 1e-8 ? 1 : 0;
}

// Reads the column's numbers once, then sorts by them.
[[gnu::noinline]] void SortBareList(wxListCtrl& list, int column)
{
    BareKeys keys;
    keys.numbers.resize(list.GetItemCount());
    for (long row = 0; row < list.GetItemCount(); ++row)
        list.GetItemText(row, column).ToCDouble(&keys.numbers[list.GetItemData(row)]);
    list.SortItems(CompareBare, reinterpret_cast<wxIntPtr>(&keys));
}

bool SortBare(PhaseMeter& meter)
{
    if (!StartWindows())
        return false;
    wxListCtrl* seriesList = nullptr;
    wxListCtrl* list = nullptr;
    wxFrame* frame = NewBareFrame(seriesList, list);
    if (!ShowAndWait(*frame))
        return false;
    const std::unique_ptr<Series> series = SeriesOfManyMeasures();
    for (int row = 0; row < SortedMeasures; ++row)
    {
        const auto texts = SeriesMeasureRowTexts(*series, row);
        list->InsertItem(row, texts[0]);
        list->SetItemData(row, row);
        for (int column = 1; column < MeasureColumnCount; ++column)
            list->SetItem(row, column, texts[column]);
    }
    YieldOnce();
    meter.Start();
    for (int column : {0, 2})
    {
        const auto start = Clock::now();
        SortBareList(*list, column);
        YieldOnce();
        meter.figures.extra[column == 0 ? 0 : 1] = MillisecondsSince(start);
    }
    meter.Stop();
    return list->GetItemCount() == SortedMeasures;
}

double Extra(const BenchPhase& phase, int index)
{
    return phase.Median([index](const PhaseFigures& f) { return f.extra[index]; });
}

double Resident(const BenchPhase& phase)
{
    return phase.Median([](const PhaseFigures& f) { return f.residentGrowthMb; });
}

} // namespace

int main(int argc, char** argv)
{
    // A group's name as the argument runs that group alone ("all" runs every group), a count
    // after it sets the rounds.
    const std::string only = argc > 1 && std::string(argv[1]) != "all" ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : Rounds;
    const auto wanted = [&only](const char* group) { return only.empty() || only == group; };
    std::vector<BenchPhase> phases;
    if (wanted("fill"))
        phases.insert(phases.end(), {{"fill: the frame's series list", FillOurs},
                                     {"fill: bare report list", FillBare}});
    if (wanted("new"))
        phases.push_back({"New series in a tab of 10,000", NewSeries});
    if (wanted("sort"))
        phases.insert(phases.end(), {{"sort: the measures panel", SortOurs},
                                     {"sort: bare list, keys read once", SortBare}});
    RunInterleaved(phases, rounds);
    for (const BenchPhase& phase : phases)
        if (!phase.Ok())
            std::printf("%s: FAILED\n", phase.name.c_str());
    const auto phase = [&phases](const char* name) -> const BenchPhase*
    {
        for (const BenchPhase& candidate : phases)
            if (candidate.name == name)
                return &candidate;
        return nullptr;
    };

    std::printf("medians of %d rounds, milliseconds; the machine is shared, so the times vary "
                "with its load\n",
                rounds);
    if (const BenchPhase* ours = phase("fill: the frame's series list"),
        *bare = phase("fill: bare report list");
        ours && bare)
    {
        std::printf("fill %d series x %d measures: ours %.1f, bare report list %.1f, ratio %.2f "
                    "(aim <= 2.00)\n",
                    SeriesCount, MeasuresPerSeries, Extra(*ours, 0), Extra(*bare, 0),
                    Extra(*ours, 0) / Extra(*bare, 0));
        std::printf("memory of the fill, MB: ours peak +%.1f, resident +%.1f (of which the series "
                    "themselves +%.1f); bare list peak +%.1f, resident +%.1f\n",
                    ours->MedianPeakMb(), Resident(*ours), Extra(*ours, 1), bare->MedianPeakMb(),
                    Resident(*bare));
    }
    if (const BenchPhase* newSeries = phase("New series in a tab of 10,000"))
        std::printf("New series in a tab of %d series (%d commands each): first row selected "
                    "median %.1f, longest %.1f; last row selected median %.1f, longest %.1f "
                    "(aim <= 20)\n",
                    SeriesCount, NewSeriesRepeats, Extra(*newSeries, 0), Extra(*newSeries, 1),
                    Extra(*newSeries, 2), Extra(*newSeries, 3));
    if (const BenchPhase* ours = phase("sort: the measures panel"),
        *bare = phase("sort: bare list, keys read once");
        ours && bare)
        for (int index = 0; index < 2; ++index)
            std::printf("sort %d measures by the %s column: ours %.1f, bare %.1f, ratio %.2f "
                        "(aim <= 2.00)\n",
                        SortedMeasures, index == 0 ? "value" : "rate", Extra(*ours, index),
                        Extra(*bare, index), Extra(*ours, index) / Extra(*bare, index));
    return 0;
}
