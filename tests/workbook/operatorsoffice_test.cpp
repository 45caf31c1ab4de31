#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "documents/workbook/excelreport.h"
#include "documents/workbook/officeprofile.h"
#include "documents/workbook/workbookfailure.h"
#include "tests/workbook/officewindows.h"
#include "tests/workbook/workbooktest.h"

// The office as an operator uses it besides the calculation block: documents of his own opened
// in its window, and the workbook's window, in which he types.

namespace
{

const PointInfo kPoint = GainPoint();

// Waits up to a minute until the office shows a window that is not among shown: the question that
// it asks in a window of its own; false when none came.
bool ShowsANewWindow(pid_t office, const std::set<unsigned long>& shown)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;)
    {
        const std::set<unsigned long> now = OfficeWindows(office);
        if (std::any_of(now.begin(), now.end(),
                        [&shown](unsigned long window) { return shown.count(window) == 0; }))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

class OperatorsOffice : public testing::Test
{
protected:
    OperatorsOffice()
    {
        auto started = std::make_unique<LibreOfficeEngine>(options);
        engine = started.get();
        report = std::make_unique<ExcelReport>(prompts, std::move(started));
        report->SetFileName(workbook);
    }

    std::string Operator(const std::vector<wxString>& command) const
    {
        return Operate(options, *engine, command);
    }

    TempFolder folder;
    const wxString workbook = folder.File("calc.xls");
    const wxString other = folder.File("other.ods");
    const LibreOfficeOptions options = OperatedOptions();
    RecordingPrompts prompts;
    // Owned by the report.
    LibreOfficeEngine* engine = nullptr;
    std::unique_ptr<ExcelReport> report;
};

TEST_F(OperatorsOffice, OnlyTheWorkbookIsSavedAndClosedAndTheOperatorsDocumentStaysAsItIs)
{
    const SeriesList list = OneSeries();
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    // The operator's own document, changed and not saved, and his formula in the workbook.
    Operator({"edit", other, "A1", "5"});
    const std::string otherOnDisk = FileBytes(other);
    ASSERT_FALSE(otherOnDisk.empty());
    engine->SetCellTyped("J6", "=L6*2");

    report->CloseExcel();
    EXPECT_DOUBLE_EQ(ReadXls(workbook).Number("J6"), 25.0);
    EXPECT_EQ(Operator({"state", workbook}), "closed");
    EXPECT_EQ(Operator({"state", other}), "modified");
    EXPECT_TRUE(FileBytes(other) == otherOnDisk) << "the operator's document was written";
    EXPECT_TRUE(engine->IsRunning());

    // The operator closes the workbook's window in the middle of a block: that block fails, the
    // office stays for his document, and the next block opens the workbook again.
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    Operator({"close", workbook});
    EXPECT_THROW(report->ReadEvaluatedParams(kPoint), WorkbookFailure);
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_EQ(Operator({"state", other}), "modified");
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    EXPECT_EQ(report->ReadEvaluatedParams(kPoint).values, std::vector<wxString>{"25"});
    EXPECT_TRUE(prompts.errors.empty());

    // At the end the office goes, and the operator's document with it, unsaved: nothing is
    // written to it that he did not save.
    report.reset();
    EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string()));
    EXPECT_TRUE(FileBytes(other) == otherOnDisk) << "the operator's document was written";
}

TEST_F(OperatorsOffice, TheTextOfACellThatTheOperatorIsStillEditingIsKept)
{
    const SeriesList list = OneSeries();
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    // Left to the operator, who types a formula into J6 and has not pressed Enter yet when the
    // next block starts.
    report->ShowExcel();
    Operator({"type", "J6", "=L6+0,5"});

    ASSERT_TRUE(report->Export(list, kPoint, 0));
    EXPECT_EQ(report->ReadEvaluatedParams(kPoint).values, std::vector<wxString>{"13"});
    report->CloseExcel();
    EXPECT_DOUBLE_EQ(ReadXls(workbook).Number("J6"), 13.0);
}

TEST_F(OperatorsOffice, AWorkbookWhoseEventsRunAMacroIsOpenedSavedShownAndClosedWithoutRunningIt)
{
    const wxString macros = folder.File("macros.ods");
    const wxString marker = folder.File("macro-ran");
    ASSERT_TRUE(engine->Start());
    // The macro writes the marker on the workbook's open, its view, focus, save and close, as an
    // office that runs macros shows.
    ASSERT_EQ(Operator({"macro-workbook", macros, marker}), "ran");

    report->SetFileName(macros);
    const SeriesList list = OneSeries();
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    report->ShowExcel();
    ASSERT_TRUE(report->Export(list, kPoint, 0));
    report->CloseExcel();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_FALSE(PathExists(std::string(marker.fn_str()))) << "a macro ran";
}

// How the end comes, and what the operator answers to Calc's question about his own unsaved
// document in its window.
struct EndCase
{
    const char* name;
    // Exit or the close box, where he may keep the program; else a signal, where he may not.
    bool mayKeep;
    // The button he presses; none: he does not answer.
    const char* answer;
    // The office and his document stay.
    bool kept;
};

void PrintTo(const EndCase& end, std::ostream* out)
{
    *out << end.name;
}

class OperatorsQuestion : public testing::TestWithParam<EndCase>
{
};

TEST_P(OperatorsQuestion, CancelKeepsTheOfficeWithHisDocumentOnlyWhereHeMayKeepIt)
{
    if (!ProgramHasDisplay())
        GTEST_SKIP() << "the office asks in its window only";
    TempFolder folder;
    const wxString own = folder.File("own.ods");
    // The office's own window toolkit, whose questions the operator's script can answer: GTK's
    // would be windows of GTK's, which the script does not see.
    setenv("SAL_USE_VCLPLUGIN", "gen", 1);
    LibreOfficeOptions options = OperatedOptions();
    options.headless = false;
    // Long enough for his answer; a signal's end that no one answers goes on after it.
    options.answerLimit =
        GetParam().answer != nullptr ? std::chrono::seconds(60) : std::chrono::seconds(3);
    options.unkeptAnswerLimit = options.answerLimit;
    LibreOfficeEngine engine(options);
    const bool started = engine.Start();
    unsetenv("SAL_USE_VCLPLUGIN");
    ASSERT_TRUE(started);
    Operate(options, engine, {"edit", own, "A1", "5"});

    std::future<std::string> answered;
    const auto answer = [&]
    {
        if (GetParam().answer != nullptr && !answered.valid())
            answered =
                std::async(std::launch::async,
                           [&] {
                               return Operate(options, engine, {"answer", GetParam().answer});
                           });
    };
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    if (GetParam().mayKeep)
        EXPECT_EQ(engine.QuitUnlessKept(
                      [&]
                      {
                          ++asked;
                          answer();
                          return true;
                      }),
                  !GetParam().kept);
    else
    {
        // He answers once the question stands: a call of his at the very start of the end was
        // seen to keep the office from asking.
        const pid_t office = engine.OfficeProcessId();
        const std::set<unsigned long> shown = OfficeWindows(office);
        std::thread ending([&] { engine.Quit(); });
        if (GetParam().answer != nullptr)
        {
            EXPECT_TRUE(ShowsANewWindow(office, shown)) << "the office asked nothing";
        }
        answer();
        ending.join();
    }
    if (answered.valid())
    {
        EXPECT_EQ(answered.get(), GetParam().answer);
    }
    // The end did not wait out the time for an answer once he had given it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
    if (GetParam().mayKeep)
    {
        EXPECT_GT(asked, 0) << "the program was not told that Calc asks";
    }
    EXPECT_EQ(engine.IsRunning(), GetParam().kept);
    // An office that was killed took no care of his document's lock file: it is removed.
    if (!GetParam().kept)
    {
        EXPECT_FALSE(PathExists(std::string(OfficeLockFilePath(own).fn_str())));
    }
    if (GetParam().kept)
    {
        EXPECT_EQ(Operate(options, engine, {"state", own}), "modified");
        Operate(options, engine, {"close", own});
        engine.Quit();
    }
    EXPECT_TRUE(NoProcessMentions(options.pipeName.utf8_string())) << "the office was left";
}

INSTANTIATE_TEST_SUITE_P(Ends, OperatorsQuestion,
                         testing::Values(EndCase{"ExitCancelled", true, "cancel", true},
                                         EndCase{"ExitDiscarded", true, "discard", false},
                                         EndCase{"SignalCancelled", false, "cancel", false},
                                         EndCase{"SignalUnanswered", false, nullptr, false}),
                         [](const testing::TestParamInfo<EndCase>& info)
                         { return info.param.name; });

} // namespace
