// Runs a calculation block as command 16 does on a tab whose point description is cached: an
// export of 3 series of 20 measures and 20 parameters into an existing workbook whose formulas
// compute every new value, the read-back of column J, the write of the 20 values to a simulated
// point paced at 9600 baud, the read of three display lines, and the close. Once with a cold
// engine (not started yet), then with the engine that stays started between blocks; prints
// where the time goes. Without a window, and with the office's window when there is a display
// (run it under xvfb-run), as an operator has it. Aim: a warm block at most 2 s, and with the
// window at most 1.3 times the one without.

#include "app/run/dynparamsrows.h"
#include "device/datatype.h"
#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "documents/workbook/engineretry.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookfailure.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/workbook/observedengine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

namespace
{

constexpr int SeriesCount = 3;
constexpr int MeasureCount = 20;
constexpr int ParameterCount = 20;

using Milliseconds = std::chrono::duration<double, std::milli>;

// The operations of one block by kind, and how many of each.
struct Costs
{
    std::map<EngineOperation, Milliseconds> time;
    std::map<EngineOperation, int> count;
    Milliseconds point{0};
    Milliseconds total{0};
};

class QuietPrompts : public WorkbookPrompts
{
public:
    void ShowError(const wxString& text) override
    {
        std::fprintf(stderr, "error shown: %s\n", text.utf8_str().data());
        failed = true;
    }
    wxString AskSaveAsFileName(const wxString&, const wxString&) override { return wxString(); }

    bool failed = false;
};

SeriesList BenchSeries()
{
    SeriesList list;
    for (int s = 0; s < SeriesCount; ++s)
    {
        std::vector<Measure> measures;
        for (int m = 0; m < MeasureCount; ++m)
            measures.emplace_back(12.0f + 0.01f * static_cast<float>(m), "V", 1.5f, 120.0f);
        list.Add(std::make_unique<Series>(measures, wxString::Format("Series %d", s + 1), 12.1,
                                          s + 1, 10, MeasureCount, ""));
    }
    return list;
}

const delvo_nexil::Address PointAddress{255, 255, 255};

// The demo point with 20 float parameters, answering at the line's own speed.
void MakeBenchPoint(kalvit_test::SimulatedPoint& point)
{
    kalvit_test::MakeDemoPoint(point, 0);
    for (int p = 0; p < ParameterCount; ++p)
        point.AddParameter("Parameter " + std::to_string(p + 1),
                           kalvit_test::SimValue::Float(1.5f + static_cast<float>(p)));
    point.SetPacing(std::chrono::microseconds(1042));
}

PointInfo ReadPoint(const kalvit_test::SimulatedPoint& point)
{
    PointInfo info;
    delvo_nexil::SerialPortNexilProtocol link(point.DevicePath().c_str());
    link.ReadPointInfo(PointAddress, info);
    return info;
}

struct Bench
{
    Bench(const wxString& path, const std::string& port, bool headless = true) : port(port)
    {
        LibreOfficeOptions options;
        options.headless = headless;
        auto made = std::make_unique<ObservedEngine>(options);
        engine = made.get();
        engine->after = [this](EngineOperation operation, std::chrono::steady_clock::duration taken)
        {
            costs.time[operation] += taken;
            ++costs.count[operation];
        };
        report = std::make_unique<ExcelReport>(prompts, std::move(made));
        report->SetFileName(path);
    }

    // One block, run once more as the program runs it when the office ended before any value
    // reached the point; false when it failed.
    bool Run(const SeriesList& list, const PointInfo& info)
    {
        bool done = false;
        RunAgainAfterEngineEnd(
            [&](bool& pointReached)
            {
                ++runs;
                done = RunOnce(list, info, pointReached);
            });
        return done;
    }

    bool RunOnce(const SeriesList& list, PointInfo info, bool& pointReached)
    {
        costs = Costs();
        const auto start = std::chrono::steady_clock::now();
        const bool exported = report->Export(list, info, SeriesCount - 1);
        const DynParamsSettings settings = report->ReadEvaluatedParams(info);
        const auto pointStart = std::chrono::steady_clock::now();
        bool written = false;
        pointReached = true;
        {
            delvo_nexil::SerialPortNexilProtocol link(port.c_str());
            ApplyDynParamValues(settings, info);
            written = link.IsOpen();
            if (written)
                link.WriteParams(PointAddress, info);
        }
        costs.point = std::chrono::steady_clock::now() - pointStart;
        const wxString lines = report->ReadDisplayLines();
        report->CloseExcel();
        costs.total = std::chrono::steady_clock::now() - start;
        return exported && written && !prompts.failed && settings.values.size() == ParameterCount &&
               settings.values[0] == "3" && lines == "a 1\nb 2\nc 3\n";
    }

    std::string port;
    // The runs of blocks: a block whose office ended runs once more.
    int runs = 0;

    QuietPrompts prompts;
    // Before the report, which reports to it until its engine has quit.
    Costs costs;
    ObservedEngine* engine = nullptr;
    std::unique_ptr<ExcelReport> report;
};

// The operator's formulas in the open workbook: one per parameter, and three lines.
void TypeFormulas(ObservedEngine& engine)
{
    for (int p = 0; p < ParameterCount; ++p)
        engine.SetCellTyped(wxString::Format("J%d", 6 + p), wxString::Format("=L%d*2", 6 + p));
    const char* labels[] = {"a", "b", "c"};
    for (int t = 0; t < 3; ++t)
    {
        engine.SetCellText(wxString::Format("M%d", 7 + t), labels[t]);
        engine.SetCellTyped(wxString::Format("N%d", 7 + t), wxString::Format("%d", t + 1));
    }
    engine.SetCellTyped("N5", "3");
}

// A workbook as an operator leaves it: the header, a formula per parameter, three lines.
bool PrepareWorkbook(const wxString& path, const SeriesList& list, const PointInfo& info)
{
    Bench bench(path, std::string());
    if (!bench.report->Export(list, info, SeriesCount - 1))
        return false;
    TypeFormulas(*bench.engine);
    bench.engine->Save();
    return true;
}

void PrintHeader()
{
    std::printf("%-6s %8s %8s %8s %6s %8s %8s %6s %8s %8s %8s\n", "engine", "total ms", "start",
                "open", "writes", "write ms", "save", "reads", "read ms", "point", "other");
}

void Add(Costs& sum, const Costs& costs)
{
    for (const auto& [operation, taken] : costs.time)
        sum.time[operation] += taken;
    for (const auto& [operation, count] : costs.count)
        sum.count[operation] += count;
    sum.point += costs.point;
    sum.total += costs.total;
}

// The costs times factor, counts rounded.
Costs Scaled(const Costs& costs, double factor)
{
    Costs scaled;
    for (const auto& [operation, taken] : costs.time)
        scaled.time[operation] = taken * factor;
    for (const auto& [operation, count] : costs.count)
        scaled.count[operation] = static_cast<int>(count * factor + 0.5);
    scaled.point = costs.point * factor;
    scaled.total = costs.total * factor;
    return scaled;
}

void Print(const char* label, const Costs& costs)
{
    const auto part = [&](std::initializer_list<EngineOperation> operations)
    {
        double ms = 0;
        int count = 0;
        for (EngineOperation operation : operations)
        {
            const auto found = costs.time.find(operation);
            ms += found != costs.time.end() ? found->second.count() : 0;
            const auto counted = costs.count.find(operation);
            count += counted != costs.count.end() ? counted->second : 0;
        }
        return std::make_pair(ms, count);
    };
    const auto start = part({EngineOperation::Start});
    const auto open = part({EngineOperation::Open, EngineOperation::Close});
    const auto written = part({EngineOperation::WriteCell, EngineOperation::Format});
    const auto save = part({EngineOperation::Fit, EngineOperation::Save});
    const auto read = part({EngineOperation::ReadCell});
    const double rest = costs.total.count() - start.first - open.first - written.first -
                        save.first - read.first - costs.point.count();
    std::printf("%-6s %8.0f %8.0f %8.0f %6d %8.0f %8.0f %6d %8.0f %8.0f %8.0f\n", label,
                costs.total.count(), start.first, open.first, written.second, written.first,
                save.first, read.second, read.first, costs.point.count(), rest);
}

// The office's resident memory in MB.
double OfficeMegabytes(const Bench& bench)
{
    return static_cast<double>(bench.engine->real.OfficeResidentSize()) / (1 << 20);
}

// After this many blocks the office's memory is taken as the base that later blocks add to.
constexpr int SettledRounds = 10;

// Runs the cold block and the warm rounds with or without the office's window, printing each,
// and the office's memory after them; the warm median in ms, or a negative value when a block
// failed.
double RunBlocks(const char* engineKind, bool headless, int warmRounds, const wxString& path,
                 const SeriesList& list, const PointInfo& info, const std::string& port)
{
    std::printf("%s\n", engineKind);
    PrintHeader();
    Bench bench(path, port, headless);
    std::vector<double> warm;
    double settled = 0;
    for (int round = 0; round <= warmRounds; ++round)
    {
        if (!bench.Run(list, info))
        {
            std::fprintf(stderr, "the block failed\n");
            return -1;
        }
        Print(round == 0 ? "cold" : "warm", bench.costs);
        if (round > 0)
            warm.push_back(bench.costs.total.count());
        if (round + 1 == SettledRounds)
            settled = OfficeMegabytes(bench);
    }
    const double last = OfficeMegabytes(bench);
    std::printf("office memory after %d blocks: %.0f MB", warmRounds + 1, last);
    if (warmRounds + 1 > SettledRounds)
        std::printf(", after the first %d: %.0f MB, growth since %+.0f MB (aim at most 50 MB "
                    "over 100 blocks)",
                    SettledRounds, settled, last - settled);
    std::printf("\n");
    std::sort(warm.begin(), warm.end());
    return warm[warm.size() / 2];
}

// A day's work with the office's window: blocks on new workbooks, each left open in the window,
// where the operator types his formulas, and run again as command 16 runs it; prints the office's
// memory after the first blocks and at the end, the blocks that failed, the offices that ended
// and those renewed, and the median and longest block run again against the warm block with the
// window.
void RunDayOfWork(int blocks, const wxString& folder, const SeriesList& list, const PointInfo& info,
                  const std::string& port, double warmWindowed)
{
    Bench bench(wxString(), port, false);
    double settled = 0;
    int failed = 0;
    int ended = 0;
    int renewed = 0;
    std::vector<double> times;
    Costs rerunParts;
    // A block, noting how its office fared.
    const auto observed = [&](const std::function<bool()>& block)
    {
        pid_t office = bench.engine->real.OfficeProcessId();
        // Gone while the workbook stood in the window.
        if (office != 0 && !bench.engine->IsRunning())
        {
            ++ended;
            office = 0;
        }
        const int runs = bench.runs;
        bool done = false;
        try
        {
            done = block();
        }
        catch (const WorkbookFailure& failure)
        {
            std::fprintf(stderr, "the office failed: %s\n", failure.what());
        }
        catch (const delvo_nexil::Exception& failure)
        {
            std::fprintf(stderr, "the point failed: %s\n", failure.GetMessage().utf8_str().data());
        }
        failed += done && !bench.prompts.failed ? 0 : 1;
        bench.prompts.failed = false;
        if (bench.runs - runs > 1)
            ++ended;
        else if (office != 0 && bench.engine->real.OfficeProcessId() != office)
            ++renewed;
    };
    for (int block = 0; block < blocks; block += 2)
    {
        bench.report->SetFileName(
            wxFileName(folder, wxString::Format("day-%d.xls", block)).GetFullPath());
        observed(
            [&]
            {
                bool exported = false;
                RunAgainAfterEngineEnd(
                    [&](bool&)
                    {
                        ++bench.runs;
                        exported = bench.report->Export(list, info, SeriesCount - 1);
                    });
                bench.report->ShowExcel();
                if (exported)
                    TypeFormulas(*bench.engine);
                return exported;
            });
        observed(
            [&]
            {
                const auto start = std::chrono::steady_clock::now();
                const bool done = bench.Run(list, info);
                times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
                Add(rerunParts, bench.costs);
                return done;
            });
        if (block + 2 == SettledRounds)
            settled = OfficeMegabytes(bench);
    }
    const double last = OfficeMegabytes(bench);
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    std::printf("a day's work with the window, %d blocks on %d new workbooks each run again: "
                "office memory after the first %d blocks %.0f MB, after all %.0f MB, growth "
                "%+.0f MB (aim at most 50 MB over 100 blocks)\n",
                blocks, blocks / 2, SettledRounds, settled, last, last - settled);
    std::printf("%d blocks failed (aim 0), %d offices ended, %d renewals; block run again: median "
                "%.0f ms, longest %.0f ms; median against the warm block with the window: ratio "
                "%.2f, aim 1.30\n",
                failed, ended, renewed, median, times.empty() ? 0 : times.back(),
                warmWindowed > 0 ? median / warmWindowed : 0);
    if (!times.empty())
    {
        std::printf("block run again, mean by part:\n");
        PrintHeader();
        const Costs mean = Scaled(rerunParts, 1.0 / static_cast<double>(times.size()));
        Print("again", mean);
        const auto ms = [&](EngineOperation operation)
        {
            const auto found = mean.time.find(operation);
            return found != mean.time.end() ? found->second.count() : 0.0;
        };
        std::printf("of its open: %.0f ms opening the workbook that stands in the window, %.0f ms "
                    "closing it\n",
                    ms(EngineOperation::Open), ms(EngineOperation::Close));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int warmRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int dayBlocks = argc > 2 ? std::max(SettledRounds, std::atoi(argv[2])) : 100;
    const wxString folder = wxFileName::CreateTempFileName("kalvit-bench");
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder);
    const wxString path = wxFileName(folder, "calc.xls").GetFullPath();
    const SeriesList list = BenchSeries();
    kalvit_test::SimulatedPoint point;
    MakeBenchPoint(point);
    const PointInfo info = ReadPoint(point);

    std::printf("calculation block in the workbook: %d series x %d measures, %d parameters, "
                "existing workbook\n",
                SeriesCount, MeasureCount, ParameterCount);
    int status = 0;
    if (!PrepareWorkbook(path, list, info))
    {
        std::fprintf(stderr, "the workbook could not be prepared\n");
        status = 1;
    }
    else
    {
        const double headless =
            RunBlocks("without a window", true, warmRounds, path, list, info, point.DevicePath());
        const double windowed = headless < 0 || !ProgramHasDisplay()
                                    ? -1
                                    : RunBlocks("with the office's window", false, warmRounds, path,
                                                list, info, point.DevicePath());
        status = headless < 0 || (ProgramHasDisplay() && windowed < 0) ? 1 : 0;
        if (headless >= 0)
            std::printf("warm median without a window %.0f ms, aim 2000 ms: ratio %.2f\n", headless,
                        headless / 2000.0);
        if (windowed >= 0)
            std::printf("warm median with the window %.0f ms, aim 2000 ms: ratio %.2f; "
                        "against without a window: ratio %.2f, aim 1.30\n",
                        windowed, windowed / 2000.0, windowed / headless);
        else if (!ProgramHasDisplay())
            std::printf("no display: the case with the window needs one (xvfb-run)\n");
        if (status == 0 && ProgramHasDisplay())
            RunDayOfWork(dayBlocks, folder, list, info, point.DevicePath(), windowed);
    }
    std::printf(
        "start, open, save and other in ms; open: closing what the last block left, opening "
        "the workbook and closing it at the end;\nwrites: cells written and formatted; "
        "save: fitting the columns and saving; point: the 20 values written to the point at 9600 "
        "baud;\nother: the report's own work\n");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return status;
}
