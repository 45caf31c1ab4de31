#include <gtest/gtest.h>

#include <fstream>

#include <wx/filefn.h>

#include "documents/workbook/excelreport.h"
#include "documents/workbook/workbookkind.h"
#include "tests/workbook/workbooktest.h"

// Workbooks of every name: each kind opens as itself and is saved in its kind, a new one is made
// in the kind that its extension names, and a name of no kind that keeps formulas is refused.

namespace
{

const PointInfo kPoint = GainPoint();

const wxString kCannotMake = "The workbook %s cannot be made: the name of a new workbook ends in "
                             "one of .xls, .xlsx, .ods.";
const wxString kNoWorkbook = "The file %s is no workbook that can be used: the name of a "
                             "workbook ends in one of .xls, .xlsx, .ods, .xlsm, .fods, .xlt, "
                             ".xltx, .ots.";

enum class Before
{
    Nothing,
    // A text file of values.
    Text,
    // A workbook in the Excel 97 format, as a template of that format holds it too.
    Excel97,
};

struct KindCase
{
    const char* name;
    Before before;
    // The refusal shown before "Error open or create file"; empty when the workbook opens.
    wxString refusal;
    // What the saved file holds of its kind's format; empty for the Excel 97 format, which the
    // second reader reads.
    const char* formatMark;
};

void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.name;
}

class WorkbookKinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(WorkbookKinds, OpenAsTheKindTheirExtensionNamesOrAreRefusedBeforeAnythingIsWritten)
{
    const KindCase& kind = GetParam();
    TempFolder folder;
    const wxString path = folder.File(kind.name);
    RecordingPrompts prompts;
    auto owned = HeadlessEngine();
    LibreOfficeEngine* engine = owned.get();
    ExcelReport report(prompts, std::move(owned));
    const SeriesList list = OneSeries();
    if (kind.before == Before::Text)
        std::ofstream(path.fn_str()) << "1;2\n3;4\n";
    if (kind.before == Before::Excel97)
    {
        const wxString made = folder.File("made.xls");
        report.SetFileName(made);
        ASSERT_TRUE(report.Export(list, kPoint, 0));
        report.CloseExcel();
        ASSERT_TRUE(wxRenameFile(made, path));
    }
    const std::string before = FileBytes(path);
    const bool startedBefore = engine->IsRunning();
    report.SetFileName(path);

    if (!kind.refusal.empty())
    {
        EXPECT_FALSE(report.Export(list, kPoint, 0));
        EXPECT_EQ(prompts.errors, (std::vector<wxString>{wxString::Format(kind.refusal, path),
                                                         "Error open or create file"}));
        EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
        EXPECT_EQ(engine->IsRunning(), startedBefore) << "the engine was started for nothing";
        return;
    }
    // Opened as itself, not as an untitled copy: the formula typed into it is saved with it and
    // it opens again.
    ASSERT_TRUE(report.Export(list, kPoint, 0));
    engine->SetCellTyped("J6", "=L6*2");
    ASSERT_TRUE(report.Export(list, kPoint, 0));
    EXPECT_FALSE(report.IsCreatedNew());
    EXPECT_EQ(report.ReadEvaluatedParams(kPoint).values, std::vector<wxString>{"25"});
    report.CloseExcel();
    EXPECT_TRUE(prompts.errors.empty()) << prompts.errors.front();
    if (kind.formatMark == nullptr)
    {
        const XlsContent saved = ReadXls(path);
        EXPECT_DOUBLE_EQ(saved.Number("C6"), 12.3);
        EXPECT_DOUBLE_EQ(saved.Number("J6"), 25.0);
    }
    else
    {
        EXPECT_NE(FileBytes(path).find(kind.formatMark), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByName, WorkbookKinds,
    testing::Values(
        KindCase{"calc.xls", Before::Nothing, "", nullptr},
        KindCase{"calc.XLS", Before::Nothing, "", nullptr},
        KindCase{"calc.ods", Before::Nothing, "", "application/vnd.oasis.opendocument.spreadsheet"},
        KindCase{"calc.xlsx", Before::Nothing, "", "xl/workbook.xml"},
        // A template as the earlier program made it opens as itself and stays a template.
        KindCase{"calc.xlt", Before::Excel97, "", nullptr},
        KindCase{"calc.xlt", Before::Nothing, kCannotMake, nullptr},
        KindCase{"calc.csv", Before::Nothing, kCannotMake, nullptr},
        KindCase{"calc", Before::Nothing, kCannotMake, nullptr},
        KindCase{"calc.csv", Before::Text, kNoWorkbook, nullptr},
        KindCase{"calc", Before::Excel97, kNoWorkbook, nullptr}),
    [](const testing::TestParamInfo<KindCase>& info)
    {
        wxString name = wxString(info.param.name) + "_" +
                        (info.param.before == Before::Nothing ? "new" : "existing");
        name.Replace(".", "_");
        return name.ToStdString();
    });

TEST(WorkbookName, WithoutAnExtensionGetsTheDefaultOne)
{
    EXPECT_EQ(WithWorkbookExtension("/work/calc"), "/work/calc.xls");
    EXPECT_EQ(WithWorkbookExtension("/work/calc.ods"), "/work/calc.ods");
    EXPECT_EQ(WithWorkbookExtension("/work.d/calc"), "/work.d/calc.xls");
}

} // namespace
