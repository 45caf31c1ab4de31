#include <gtest/gtest.h>

#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookfailure.h"
#include "tests/workbook/workbooktest.h"

// The office as an operator uses it besides the calculation block: documents of his own opened
// in its window, and the workbook's window, in which he types.

namespace
{

const PointInfo kPoint = GainPoint();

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

} // namespace
