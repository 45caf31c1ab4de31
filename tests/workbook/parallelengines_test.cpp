/*
 * Runs two headless offices side by side, each owned by its own sheet, and checks that each writes
 * and reads back only its own workbook. It then shows that a workbook held by a running office is
 * refused with exactly one error that names it, and that it opens once that office has quit.
 */
#include <gtest/gtest.h>

#include "documents/workbook/excelsheet.h"
#include "tests/workbook/workbooktest.h"

namespace
{

TEST(ParallelEngines, KeepToTheirOwnWorkbooksAndAHeldWorkbookIsReported)
{
    TempFolder folder;
    const wxString first = folder.File("first book.xls");
    const wxString second = folder.File("second.xls");
    RecordingPrompts firstPrompts;
    RecordingPrompts secondPrompts;
    auto firstEngine = HeadlessEngine();
    auto secondEngine = HeadlessEngine();
    // References are taken before the engines move into the sheets, which own them from then on.
    const LibreOfficeEngine& firstOffice = *firstEngine;
    const LibreOfficeEngine& secondOffice = *secondEngine;
    ExcelSheet firstSheet("", firstPrompts, std::move(firstEngine));
    ExcelSheet secondSheet("", secondPrompts, std::move(secondEngine));

    ASSERT_TRUE(firstSheet.Open(first, true));
    ASSERT_TRUE(secondSheet.Open(second, true));
    EXPECT_NE(firstOffice.OfficeProcessId(), secondOffice.OfficeProcessId());
    // The comma-decimal value is stored as the number 1.5 and read back as "1.5".
    firstSheet.SetCellValue("B2", "1,5");
    secondSheet.SetCellText("B2", "second");
    firstSheet.Save();
    secondSheet.Save();
    EXPECT_DOUBLE_EQ(ReadXls(first).Number("B2"), 1.5);
    EXPECT_EQ(ReadXls(second).Text("B2"), "second");
    EXPECT_EQ(secondSheet.GetCellValue("B2"), "second");
    EXPECT_EQ(firstSheet.GetCellValue("B2"), "1.5");

    // The first office holds its workbook: the second says so and leaves it alone.
    secondSheet.CloseAndQuit();
    EXPECT_FALSE(secondSheet.Open(first, false));
    ASSERT_EQ(secondPrompts.errors.size(), 1u);
    EXPECT_TRUE(secondPrompts.errors[0].Contains(first)) << secondPrompts.errors[0];
    EXPECT_TRUE(firstPrompts.errors.empty());
    EXPECT_DOUBLE_EQ(ReadXls(first).Number("B2"), 1.5);

    firstSheet.CloseAndQuit();
    ASSERT_TRUE(secondSheet.Open(first, false));
    EXPECT_EQ(secondSheet.GetCellValue("B2"), "1.5");
}

} // namespace
