#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>

#include "device/address.h"
#include "device/datatype.h"
#include "documents/workbook/excelreport.h"
#include "documents/workbook/signalgroup.h"
#include "documents/workbook/workbookfailure.h"
#include "tests/workbook/observedengine.h"
#include "tests/workbook/workbooktest.h"

namespace
{

// The limit of the calls to a stopped office, which they meet on purpose; every other call has
// the engine's own, far beyond a normal call on a busy machine.
constexpr std::chrono::milliseconds kStoppedCallLimit{1500};
const std::chrono::milliseconds kCallLimit = HeadlessOptions().callLimit;

// Sends signal to the office's group and waits until the office has stopped or died (the
// signal's effect comes later than its sending: until then a thread of the office that runs or
// is woken first still answers), or 30 s have passed. The office stays for its engine to reap.
// A stopped office's calls have the short limit until the test gives the engine its own again.
void Break(ObservedEngine& engine, int signal)
{
    const pid_t office = engine.real.OfficeProcessId();
    ASSERT_TRUE(SignalGroup(office, signal))
        << "no office runs to break (its id reads " << office << ")";
    const int state = signal == SIGSTOP ? WSTOPPED : WEXITED;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    siginfo_t info{};
    while (waitid(P_PID, office, &info, state | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (signal == SIGSTOP)
        engine.real.SetCallLimit(kStoppedCallLimit);
}

// Sends signal to the office at the count-th cell write from now.
void SabotageAtWrite(ObservedEngine& engine, int count, int signal)
{
    engine.before = [&engine, count, signal](EngineOperation operation) mutable
    {
        if (operation == EngineOperation::WriteCell && --count == 0)
            Break(engine, signal);
    };
}

const PointInfo kPoint = PointWith(
    {PointParam(113, delvo_nexil::TypeFloat, "Gain", 12.345f),
     PointParam(117, delvo_nexil::TypeAddress, "Address", delvo_nexil::Address{1, 2, 3})});

TEST(NoEngine, EveryOpenTriesToStartItAndShowsTheErrorTwice)
{
    LibreOfficeOptions options = HeadlessOptions();
    options.program = "/nonexistent/soffice.bin";
    RecordingPrompts prompts;
    ExcelReport report(prompts, HeadlessEngine(options));
    TempFolder folder;
    report.SetFileName(folder.File("calc.xls"));
    const SeriesList list = OneSeries();
    EXPECT_FALSE(report.Export(list, kPoint, 0));
    EXPECT_FALSE(report.Export(list, kPoint, 0));
    EXPECT_EQ(prompts.errors, std::vector<wxString>(4, "Error open or create file"));
    EXPECT_TRUE(folder.Files().empty());

    // An empty path is refused before any start: only the report's own message.
    prompts.errors.clear();
    report.SetFileName("");
    EXPECT_FALSE(report.Export(list, kPoint, 0));
    EXPECT_EQ(prompts.errors, std::vector<wxString>{"Error open or create file"});
}

// An office that dies (SIGKILL) or hangs (SIGSTOP) in the middle of an export or before a
// read-back: the operation fails as a whole, and the next export starts a fresh office.
class EngineFailure : public testing::TestWithParam<int>
{
};

TEST_P(EngineFailure, FailsTheOperationAndTheNextExportStartsAFreshEngine)
{
    auto observed = std::make_unique<ObservedEngine>(HeadlessOptions());
    ObservedEngine& engine = *observed;
    RecordingPrompts prompts;
    ExcelReport report(prompts, std::move(observed));
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    report.SetFileName(path);
    const SeriesList list = OneSeries();

    SabotageAtWrite(engine, 4, GetParam());
    // Told by the caller, who may run the block again.
    EXPECT_THROW(report.Export(list, kPoint, 0), EngineEnded);
    engine.real.SetCallLimit(kCallLimit);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_FALSE(engine.IsRunning());
    // The ended office's lock file went with it, so the workbook opens again.
    EXPECT_EQ(folder.Files(), std::set<wxString>{"calc.xls"});

    EXPECT_TRUE(report.Export(list, kPoint, 0));
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_DOUBLE_EQ(ReadXls(path).Number("C6"), 12.3);

    engine.before = nullptr;
    Break(engine, GetParam());
    EXPECT_THROW(report.ReadEvaluatedParams(kPoint), EngineEnded);
    EXPECT_THROW(report.ReadDisplayLines(), EngineEnded);
    engine.real.SetCallLimit(kCallLimit);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_TRUE(report.Export(list, kPoint, 0));
    EXPECT_EQ(report.ReadEvaluatedParams(kPoint).values,
              (std::vector<wxString>{"12.34500026702880859375000000000000", "1.2.3"}));
}

INSTANTIATE_TEST_SUITE_P(DiesOrHangs, EngineFailure, testing::Values(SIGKILL, SIGSTOP),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == SIGKILL ? "Killed" : "Stopped"; });

} // namespace
