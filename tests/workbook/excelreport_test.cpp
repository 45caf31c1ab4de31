/*
 * Drives ExcelReport against a headless spreadsheet engine and reads back the saved .xls to check
 * what lands in which cell. A new workbook gets its header, two merged red notes and the series as
 * numbers. A second export into the same file keeps the names and the formulas the operator typed,
 * and answers the read-back calls. The remaining cases cover a parameter type that cannot be
 * written, which aborts the export, a copy target that cannot be written, and copies made through
 * a link or under an .ods name. RecordingPrompts both answers the save-as question and records
 * every proposal and error the report shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

#include "device/address.h"
#include "device/datatype.h"
#include "device/exception.h"
#include "documents/workbook/excelreport.h"
#include "tests/workbook/workbooktest.h"

using namespace delvo_nexil;

namespace
{

const wxString kInstruction = "In column 'J' across the according parameters In column 'J' "
                              "across the according parameters In column 'J' across the "
                              "according parameters";

// Parameters take one row each from row 6, with the name in K and the value in L. The third name
// begins with "=" so the test can check it stays text (K8), and the address is written as "1,2,3"
// but read back as "1.2.3".
std::vector<PointParam> FourParams()
{
    return {PointParam(113, TypeFloat, "Gain", 12.345f),
            PointParam(115, TypeByteParam, "Mode", std::uint8_t(7)),
            PointParam(117, TypeAddress, "=Address", Address{1, 2, 3}),
            PointParam(119, TypeFloat, "Offset", 0.25f)};
}

// Three series of quantity 3: the second without results, the last two named like a formula
// and a number.
SeriesList ThreeSeries()
{
    SeriesList list;
    list.Add(MeasuredSeries("Series 1", {12.3f, 12.5f, 12.4f}, 0.5, 10, 3));
    // Built with no measures: its block at rows 10 to 13 stays empty in C, and its row in F to H
    // holds 0.
    list.Add(std::make_unique<Series>("=1+1", 2.0, 2, 20, 3, ""));
    // Only two of its three measures are given, so C14 and C15 are filled and C16 is not.
    list.Add(MeasuredSeries("1,5", {0.5f, 0.25f}, 2.0, 30, 3));
    return list;
}

class CalcWorkbook : public testing::Test
{
protected:
    CalcWorkbook()
    {
        // The raw pointer is taken before the move, because `started` is empty afterwards.
        auto started = HeadlessEngine();
        engine = started.get();
        report = std::make_unique<ExcelReport>(prompts, std::move(started));
        // Names the file before any Export, which creates it at this path.
        report->SetFileName(path);
    }

    // Declared before `path`, since members are initialised in declaration order and `path` is
    // built from `folder`.
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    RecordingPrompts prompts;
    // Owned by the report; the test writes the operator's formulas through it.
    LibreOfficeEngine* engine = nullptr;
    // Declared last, so it is destroyed first, before the prompts it was given and the folder that
    // holds its file.
    std::unique_ptr<ExcelReport> report;
};

TEST_F(CalcWorkbook, ANewWorkbookGetsItsHeaderAndTheSeriesAsNumbers)
{
    SeriesList list = ThreeSeries();
    ASSERT_TRUE(report->Export(list, PointWith(FourParams()), 2));
    EXPECT_TRUE(report->IsCreatedNew());
    EXPECT_TRUE(prompts.errors.empty());
    // The only proposal is the file's base name with a suffix. No saveAsAnswer is set here, and
    // the report takes that as cancel.
    ASSERT_EQ(prompts.proposals, std::vector<wxString>{"calc_1"});

    const XlsContent saved = ReadXls(path);
    // Names as texts at the blocks' first rows, 6 + 4 per series.
    EXPECT_EQ(saved.Text("B6"), "Series 1");
    // A name that looks like a formula or like a decimal-comma number is kept as text.
    EXPECT_EQ(saved.Text("B10"), "=1+1");
    EXPECT_EQ(saved.Text("B14"), "1,5");
    const std::map<wxString, wxString> titles{{"C5", "Average"},
                                              {"D5", "Average counting rate"},
                                              {"E5", "Pulses"},
                                              {"F5", "True value"},
                                              {"G5", "Quantity measures"},
                                              {"H5", "Release time"},
                                              {"J5", "Evaluate value"},
                                              {"K5", "Name dynamic parameters"},
                                              {"L5", "Value dynamic parameters"},
                                              {"M5", "Count show line"},
                                              {"M6", "User lines for show in display"},
                                              {"N6", "Show values"}};
    for (const auto& [cell, title] : titles)
        EXPECT_EQ(saved.Text(cell), title) << cell;
    // Exactly these two ranges are merged: G1:K4 and M1:P4.
    EXPECT_EQ(saved.merged, (std::set<wxString>{"G1:K4", "M1:P4"}));
    EXPECT_EQ(saved.Text("M1"), kInstruction);
    // Only the length and the opening of the G1 note are checked.
    EXPECT_EQ(saved.Text("G1").length(), 320u);
    EXPECT_TRUE(saved.Text("G1").StartsWith("bla bla "));
    for (const char* note : {"M1", "G1"})
    {
        EXPECT_EQ(saved.Cell(note).colour, "FF0000") << note;
        EXPECT_EQ(saved.Cell(note).vertical, "top") << note;
        EXPECT_TRUE(saved.Cell(note).wrapped) << note;
    }

    // Measures: value, counting rate and pulses, as numbers.
    const std::map<wxString, double> numbers{
        {"C6", 12.3},
        {"C7", 12.5},
        {"C8", 12.4},
        {"D6", 1.5},
        {"E8", 12},
        {"C14", 0.5},
        {"C15", 0.25},
        {"D15", 1.5},
        // One row per series from row 6: true value, quantity and release time; 0 without results.
        {"F6", 0.5},
        {"F7", 0},
        {"F8", 2},
        {"G6", 3},
        {"G7", 0},
        {"G8", 3},
        {"H6", 10},
        {"H7", 0},
        {"H8", 30},
        // Parameter values at precision 3.
        {"L6", 12.3},
        {"L7", 7},
        {"L9", 0.25}};
    // EXPECT_DOUBLE_EQ allows only a few ULPs of difference. So 12.3f, which is 12.300000190734863
    // as a double, passes only if it was written in its short decimal form.
    for (const auto& [cell, number] : numbers)
        EXPECT_DOUBLE_EQ(saved.Number(cell), number) << cell;
    // C9 is the unmeasured fourth row of the first block. C10 is the first row of the series
    // without measures, although its name stands in B10.
    EXPECT_EQ(saved.Cell("C9").kind, "");
    EXPECT_EQ(saved.Cell("C10").kind, "");
    // The address goes in as text, not as a number.
    EXPECT_EQ(saved.Text("L8"), "1,2,3");
    EXPECT_EQ(saved.Text("K6"), "Gain");
    EXPECT_EQ(saved.Text("K8"), "=Address");
    // Cancel stored no copy.
    EXPECT_EQ(folder.Files(), (std::set<wxString>{"calc.xls", ".~lock.calc.xls#"}));
}

TEST_F(CalcWorkbook, AnExistingWorkbookGivesBackWhatItsFormulasEvaluate)
{
    SeriesList list = ThreeSeries();
    const PointInfo info = PointWith(FourParams());
    ASSERT_TRUE(report->Export(list, info, 2));
    // The operator's formulas, typed under the engine's decimal comma and left unsaved: the
    // next export closes the workbook first and keeps them.
    const std::map<wxString, wxString> typed{{"J6", "=L6*2"},   {"J7", "=1/0"}, {"J9", "=1/3"},
                                             {"M7", "a"},       {"N7", "1"},    {"M8", "b"},
                                             {"N8", "=L6+0,5"}, {"N9", "x"},    {"N5", "3,5"}};
    // Written through the engine, not the report, as an operator typing into the sheet would.
    for (const auto& [cell, text] : typed)
        engine->SetCellTyped(cell, text);

    // The names stay as the workbook has them; the measures follow the series.
    list.GetSeries(0)->SetName("Renamed");
    // Two new measures, so 20.5 and 20.7 go to C6 and C7.
    list.GetSeries(0)->SetMeasures({Measure(20.5f, "V", 1, 2), Measure(20.7f, "V", 1, 2)});
    // Given without an extension, the copy is stored as copy.xls.
    prompts.saveAsAnswer = folder.File("copy");
    ASSERT_TRUE(report->Export(list, info, 2));
    EXPECT_FALSE(report->IsCreatedNew());
    EXPECT_TRUE(prompts.errors.empty());

    // Both files carry J6 = 24.6, that is 12.3 * 2 from the typed formula, so the formula survived
    // the second export.
    for (const wxString& file : {path, folder.File("copy.xls")})
    {
        const XlsContent saved = ReadXls(file);
        EXPECT_EQ(saved.Text("B6"), "Series 1") << file;
        EXPECT_DOUBLE_EQ(saved.Number("C6"), 20.5) << file;
        EXPECT_DOUBLE_EQ(saved.Number("C7"), 20.7) << file;
        EXPECT_DOUBLE_EQ(saved.Number("J6"), 24.6) << file;
    }

    const DynParamsSettings settings = report->ReadEvaluatedParams(info);
    // An error value and an empty cell give the parameter's own value at full precision.
    EXPECT_EQ(settings.values, (std::vector<wxString>{"24.6", "7", "1.2.3", "0.33333333333333"}));
    // No other cell is filled, so none of the set or rollback flags is raised and the algorithm
    // stays -1.
    EXPECT_FALSE(settings.setParams || settings.rollbackParams || settings.setAlgorithm ||
                 settings.rollbackAlgorithm);
    EXPECT_EQ(settings.algorithm, -1);

    // The count in N5 selects how many rows from row 7 are read, each as the name in M, a space,
    // the value in N and a newline. N8's =L6+0,5 reads as 12.8, and the empty M9 gives " x". "3,5"
    // yields three lines, so the fraction does not round up. An empty, non-numeric, negative or
    // zero count yields nothing.
    const std::pair<const char*, const char*> lineCases[] = {{"3,5", "a 1\nb 12.8\n x\n"},
                                                             {"2", "a 1\nb 12.8\n"},
                                                             {"", ""},
                                                             {"word", ""},
                                                             {"-2", ""},
                                                             {"0", ""}};
    for (const auto& [count, lines] : lineCases)
    {
        engine->SetCellTyped("N5", count);
        EXPECT_EQ(report->ReadDisplayLines(), lines) << "N5 " << count;
    }

    // A count beyond the bound reads the first 1,000 lines.
    engine->SetCellTyped("N5", "1000000");
    wxString thousand = "a 1\nb 12.8\n x\n";
    // Rows after the third are empty in M and N, and each gives a lone space.
    for (int t = 3; t < 1000; ++t)
        thousand << " \n";
    EXPECT_EQ(report->ReadDisplayLines(), thousand);

    // Only the workbook is closed: the engine keeps running, and the lock file is gone from the
    // folder.
    report->CloseExcel();
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_EQ(folder.Files(), (std::set<wxString>{"calc.xls", "copy.xls"}));
}

TEST_F(CalcWorkbook, AParameterWithoutATextFormEndsTheExportUnsaved)
{
    SeriesList list = ThreeSeries();
    std::vector<PointParam> params = FourParams();
    // The text parameter becomes the second one, taking row 7.
    params.insert(params.begin() + 1, PointParam(121, TypeText, "Label", wxString("text")));
    const PointInfo info = PointWith(params);
    try
    {
        report->Export(list, info, 2);
        // Reached only if Export returned instead of throwing.
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& refused)
    {
        EXPECT_EQ(refused.GetCode(), UnsupportedDataFormat);
    }
    // The measures and per-series values are in the sheet, no parameter; nothing was saved
    // after the new workbook itself.
    EXPECT_EQ(engine->GetCell("C6").number, 12.3);
    EXPECT_EQ(engine->GetCell("F8").number, 2);
    // K6 stays empty, so not even the first parameter, which has a text form, was written before
    // the refusal.
    EXPECT_EQ(engine->GetCell("K6").kind, CellContent::Kind::Empty);
    EXPECT_TRUE(ReadXls(path).cells.empty());
    EXPECT_TRUE(prompts.errors.empty());
    // No save-as question was reached.
    EXPECT_TRUE(prompts.proposals.empty());

    // Read back with its cell in J empty, the refused type raises too; with a value it is read.
    EXPECT_THROW(report->ReadEvaluatedParams(info), Exception);
    // J7 is the text parameter's row.
    engine->SetCellTyped("J7", "abc");
    EXPECT_EQ(report->ReadEvaluatedParams(info).values[1], "abc");
}

// Where the operator asks for a copy that cannot be written.
struct UnwritableCopy
{
    // Used as the test's name suffix.
    const char* name;
    // The answer to the save-as question, in the test's folder.
    const char* answer;
    // What lies there first: "folder", "fifo", or nothing.
    const char* planted;
};

// Lets gtest print the case by its name instead of its raw bytes.
void PrintTo(const UnwritableCopy& copy, std::ostream* out)
{
    *out << copy.name;
}

class CopyNotWritten : public testing::TestWithParam<UnwritableCopy>
{
};

TEST_P(CopyNotWritten, IsToldOnceAndTheExportGoesOnAsAfterCancel)
{
    const UnwritableCopy& copy = GetParam();
    TempFolder folder;
    const wxString path = folder.File("calc.xls");
    // The answer is an absolute path in the folder. The report adds ".xls" to it, giving target.
    const wxString answer = folder.Path() + "/" + copy.answer;
    const wxString target = answer + ".xls";
    RecordingPrompts prompts;
    ExcelReport report(prompts, HeadlessEngine());
    report.SetFileName(path);
    const std::string planted = copy.planted;
    if (planted == "folder")
    {
        ASSERT_TRUE(wxFileName::Mkdir(target));
    }
    if (planted == "fifo")
    {
        ASSERT_EQ(mkfifo(target.fn_str(), 0644), 0);
    }
    prompts.saveAsAnswer = answer;
    SeriesList list = ThreeSeries();

    ASSERT_TRUE(report.Export(list, PointWith(FourParams()), 2));
    // The error names the full target, extension included, and is shown exactly once.
    EXPECT_EQ(prompts.errors, std::vector<wxString>{"Cann't save file " + target + "!"});
    // Saved, and open for the read-back; nothing of the copy is left.
    EXPECT_DOUBLE_EQ(ReadXls(path).Number("C6"), 12.3);
    // The workbook stays open after the failed copy, so all four parameters can still be read
    // back.
    EXPECT_EQ(report.ReadEvaluatedParams(PointWith(FourParams())).values.size(), 4u);
    std::set<wxString> expected{"calc.xls", ".~lock.calc.xls#"};
    if (planted == "fifo")
        expected.insert(wxFileName(target).GetFullName());
    EXPECT_EQ(folder.Files(), expected);
    // Something exists at the target only when the test planted it there.
    EXPECT_EQ(PathExists(std::string(target.fn_str())), !planted.empty());
}

// gtest accepts only letters, digits and underscores in these names, so each case's name must keep
// to them.
INSTANTIATE_TEST_SUITE_P(Unwritable, CopyNotWritten,
                         testing::Values(UnwritableCopy{"FolderMissing", "missing/copy", ""},
                                         UnwritableCopy{"UnderAFile", "calc.xls/copy", ""},
                                         UnwritableCopy{"AFolderThere", "copy", "folder"},
                                         UnwritableCopy{"AFifoThere", "copy", "fifo"}),
                         [](const testing::TestParamInfo<UnwritableCopy>& info)
                         { return info.param.name; });

TEST_F(CalcWorkbook, ACopyThroughALinkReplacesTheLinksFileAndACopyNamedOdsIsOne)
{
    SeriesList list = ThreeSeries();
    const wxString linked = folder.File("linked.xls");
    // The linked file starts as a few bytes that are not a workbook.
    std::ofstream(linked.fn_str()) << "old";
    ASSERT_EQ(symlink(linked.fn_str(), folder.File("link.xls").fn_str()), 0);
    prompts.saveAsAnswer = folder.File("link.xls");
    ASSERT_TRUE(report->Export(list, PointWith(FourParams()), 2));
    prompts.saveAsAnswer = folder.File("copy.ods");
    ASSERT_TRUE(report->Export(list, PointWith(FourParams()), 2));

    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_DOUBLE_EQ(ReadXls(linked).Number("C6"), 12.3);
    // The link itself is still a link to the same file, while its target now holds the exported
    // workbook.
    EXPECT_EQ(std::filesystem::read_symlink(folder.File("link.xls").utf8_string()).string(),
              linked.utf8_string());
    // An OpenDocument file is a zip whose first entry, "mimetype", is stored uncompressed, so this
    // text appears in its raw bytes.
    EXPECT_NE(FileBytes(folder.File("copy.ods")).find("application/vnd.oasis.opendocument"),
              std::string::npos);
}

} // namespace
