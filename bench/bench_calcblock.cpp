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
#include "device/serialportnexilprotocol.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookfailure.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/workbook/observedengine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    // One block; false when it failed.
    bool Run(const SeriesList& list, PointInfo info)
    {
        costs = Costs();
        const auto start = std::chrono::steady_clock::now();
        const bool exported = report->Export(list, info, SeriesCount - 1);
        const DynParamsSettings settings = report->ReadEvaluatedParams(info);
        const auto pointStart = std::chrono::steady_clock::now();
        bool written = false;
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

    QuietPrompts prompts;
    // Before the report, which reports to it until its engine has quit.
    Costs costs;
    ObservedEngine* engine = nullptr;
    std::unique_ptr<ExcelReport> report;
};

// A workbook as an operator leaves it: the header, a formula per parameter, three lines.
bool PrepareWorkbook(const wxString& path, const SeriesList& list, const PointInfo& info)
{
    Bench bench(path, std::string());
    if (!bench.report->Export(list, info, SeriesCount - 1))
        return false;
    for (int p = 0; p < ParameterCount; ++p)
        bench.engine->SetCellTyped(wxString::Format("J%d", 6 + p),
                                   wxString::Format("=L%d*2", 6 + p));
    const char* labels[] = {"a", "b", "c"};
    for (int t = 0; t < 3; ++t)
    {
        bench.engine->SetCellText(wxString::Format("M%d", 7 + t), labels[t]);
        bench.engine->SetCellTyped(wxString::Format("N%d", 7 + t), wxString::Format("%d", t + 1));
    }
    bench.engine->SetCellTyped("N5", "3");
    bench.engine->Save();
    return true;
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
    std::printf("%-6s %8s %8s %8s %6s %8s %8s %6s %8s %8s %8s\n", "engine", "total ms", "start",
                "open", "writes", "write ms", "save", "reads", "read ms", "point", "other");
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

// A day's work with the office's window: blocks on new workbooks, each left open in the window
// and run again, as the operator types his formulas between them; prints the office's memory
// after the first blocks and at the end, and how many blocks failed.
void RunDayOfWork(int blocks, const wxString& folder, const SeriesList& list, const PointInfo& info)
{
    Bench bench(wxString(), std::string(), false);
    double settled = 0;
    int failed = 0;
    for (int block = 0; block < blocks; block += 2)
    {
        bench.report->SetFileName(
            wxFileName(folder, wxString::Format("day-%d.xls", block)).GetFullPath());
        if (bench.report->Export(list, info, SeriesCount - 1))
            bench.report->ShowExcel();
        else
            ++failed;
        try
        {
            if (!bench.report->Export(list, info, SeriesCount - 1))
                ++failed;
            bench.report->ReadEvaluatedParams(info);
            bench.report->ReadDisplayLines();
        }
        catch (const WorkbookFailure&)
        {
            ++failed;
        }
        bench.report->CloseExcel();
        if (block + 2 == SettledRounds)
            settled = OfficeMegabytes(bench);
    }
    const double last = OfficeMegabytes(bench);
    std::printf("a day's work with the window, %d blocks on %d new workbooks each run again: "
                "office memory after the first %d blocks %.0f MB, after all %.0f MB, growth "
                "%+.0f MB (aim at most 50 MB over 100 blocks); %d blocks failed\n",
                blocks, blocks / 2, SettledRounds, settled, last, last - settled, failed);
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
            RunDayOfWork(dayBlocks, folder, list, info);
    }
    std::printf(
        "start, open, save and other in ms; open: closing what the last block left, opening "
        "the workbook and closing it at the end;\nwrites: cells written and formatted; "
        "save: fitting the columns and saving; point: the 20 values written to the point at 9600 "
        "baud;\nother: the report's own work\n");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return status;
}
