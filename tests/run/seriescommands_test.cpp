/*
 * Tests how the main frame's series commands behave: adding, editing, running and deleting a
 * series, clearing a calc block, and clearing a tab. Each test builds series with the
 * RunWindowTest helpers (AddSeries, SelectRow, Command) and answers any modal dialog through
 * wxTEST_DIALOG. It then checks the current tab's SeriesList, the series panel's cells and
 * selection, the measures panel and the simulated point's requests. OutOfOrderTest loads an
 * archive whose series numbers are out of file order, to check that each row, the commands on it
 * and its measures view all reach the same series.
 */
#include <string>

#include <wx/mstream.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/run/casefixture.h"
#include "tests/run/runwindow.h"

namespace
{

using SeriesCommandsTest = RunWindowTest;

// Returns the MainPanel of the frame's current tab, where the last-used series position is read
// and set.
MainPanel* CurrentTab(MainFrame* frame)
{
    return frame->GetTab(frame->GetCurrentTab());
}

TEST_F(SeriesCommandsTest, NewSeriesOnAnEmptyTabOffersTheFirstSeries)
{
    // Every accepting dialog callback in this file calls ReadControls before it returns; the
    // cancelling callbacks do not.
    wxTEST_DIALOG(Command(MenuNewSeries),
                  wxExpectModal<DlgAddSeries>(
                      [](DlgAddSeries& dialog)
                      {
                          // With no series yet, the proposed name is numbered 1, the defaults are
                          // 0, 1 and 1, and the unit in the label's parentheses is empty.
                          EXPECT_EQ(dialog.GetNameField()->GetValue(), "Series # 1");
                          EXPECT_EQ(dialog.GetTrueValueField()->GetValue(), "0");
                          EXPECT_EQ(dialog.GetQuantityField()->GetValue(), "1");
                          EXPECT_EQ(dialog.GetTimeField()->GetValue(), "1");
                          EXPECT_EQ(dialog.GetTrueValueLabel()->GetLabel(),
                                    "True value for current series ()");
                          dialog.GetNameField()->SetValue("Alpha");
                          // A comma decimal separator is accepted: the stored true value checked
                          // below is 2.5.
                          dialog.GetTrueValueField()->SetValue("2,5");
                          dialog.GetQuantityField()->SetValue("3");
                          dialog.GetTimeField()->SetValue("2");
                          dialog.ReadControls();
                          return wxID_OK;
                      }));

    ASSERT_EQ(CurrentList().series.size(), 1u);
    const Series& series = *CurrentList().series[0];
    EXPECT_EQ(series.GetName(), "Alpha");
    EXPECT_DOUBLE_EQ(series.GetTrueValue(), 2.5);
    EXPECT_EQ(series.GetNumber(), 1);
    EXPECT_EQ(series.GetQuantity(), 3);
    EXPECT_EQ(series.GetTime(), 2);
    EXPECT_TRUE(series.GetCalcBlock().empty());
    EXPECT_TRUE(CurrentList().modified);
    EXPECT_EQ(SeriesCell(0, 1), "Alpha");
    // The last-used position becomes the new series' index, 0 here.
    EXPECT_EQ(CurrentTab(frame)->GetLastSeries(), 0);
    // Nothing ran.
    EXPECT_TRUE(point.Requests().empty());
}

TEST_F(SeriesCommandsTest, NewSeriesGoesBeforeTheSelectedRowWithItsValues)
{
    AddSeries("One", 1.0, 10, 1);
    AddSeries("Two", 2.5, 20, 2);
    AddSeries("Three", 3.0, 30, 3);
    // Row 1 ("Two") is selected, so the dialog proposes its values 2.5, 20 and 2, and the name
    // takes the count plus one, 3 + 1 = 4.
    SelectRow(1);

    wxTEST_DIALOG(Command(MenuNewSeries),
                  wxExpectModal<DlgAddSeries>(
                      [](DlgAddSeries& dialog)
                      {
                          EXPECT_EQ(dialog.GetNameField()->GetValue(), "Series # 4");
                          EXPECT_EQ(dialog.GetTrueValueField()->GetValue(), "2.5");
                          EXPECT_EQ(dialog.GetQuantityField()->GetValue(), "20");
                          EXPECT_EQ(dialog.GetTimeField()->GetValue(), "2");
                          dialog.ReadControls();
                          return wxID_OK;
                      }));

    const SeriesList& list = CurrentList();
    ASSERT_EQ(list.series.size(), 4u);
    // The new series is inserted at the selected index 1, which pushes Two and Three down; numbers
    // and column 0 are then renumbered 1 to 4.
    const char* names[] = {"One", "Series # 4", "Two", "Three"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(list.series[i]->GetName(), names[i]);
        EXPECT_EQ(list.series[i]->GetNumber(), i + 1);
        EXPECT_EQ(SeriesCell(i, 0), wxString::Format("%d", i + 1));
        EXPECT_EQ(SeriesCell(i, 1), names[i]);
    }
    EXPECT_EQ(list.series[1]->GetQuantity(), 20);
    // The selection stays on row 1, which now holds the inserted series, and the last-used
    // position follows it.
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetFirstSelectedRow(), 1);
    EXPECT_EQ(CurrentTab(frame)->GetLastSeries(), 1);
    EXPECT_TRUE(list.modified);
}

TEST_F(SeriesCommandsTest, NewSeriesInALargeTabRenumbersEveryRowBehindIt)
{
    // After inserting at row 0, there are 1201 rows and S1200 sits at index 1200, so
    // SelectRow(rows) selects it. The second insert then lands before it, leaving "Series # 1202"
    // at 1200 and S1200 at 1201.
    constexpr int rows = 1200;
    for (int i = 1; i <= rows; ++i)
        AddSeries(wxString::Format("S%d", i), 1.0, 1, 1);
    const auto accept = [](DlgAddSeries& dialog)
    {
        dialog.ReadControls();
        return wxID_OK;
    };
    SelectRow(0);
    wxTEST_DIALOG(Command(MenuNewSeries), wxExpectModal<DlgAddSeries>(accept));
    SelectRow(rows); // the former last row
    wxTEST_DIALOG(Command(MenuNewSeries), wxExpectModal<DlgAddSeries>(accept));

    // rows + 2u is unsigned 1202, matching the unsigned size().
    ASSERT_EQ(CurrentList().series.size(), rows + 2u);
    for (int row = 0; row < rows + 2; ++row)
        ASSERT_EQ(SeriesCell(row, 0), wxString::Format("%d", row + 1)) << row;
    EXPECT_EQ(SeriesCell(0, 1), "Series # 1201");
    EXPECT_EQ(SeriesCell(1, 1), "S1");
    EXPECT_EQ(SeriesCell(rows, 1), "Series # 1202");
    EXPECT_EQ(SeriesCell(rows + 1, 1), "S1200");
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetFirstSelectedRow(), rows);
}

TEST_F(SeriesCommandsTest, NewSeriesWithoutSelectionTakesTheLastUsedOrLastSeriesAndAppends)
{
    AddSeries("One", 1.0, 10, 1);
    AddSeries("Two", 2.0, 20, 2);
    // -1 clears the selection, and 7 is beyond the two series, so the last series (Two, quantity
    // 20) proposes the values, the new one is appended at index 2 and the last-used position
    // becomes 2.
    SelectRow(-1);
    // The last-used position names no series any more: the last series proposes its values.
    CurrentTab(frame)->SetLastSeries(7);

    wxTEST_DIALOG(Command(MenuNewSeries), wxExpectModal<DlgAddSeries>(
                                              [](DlgAddSeries& dialog)
                                              {
                                                  EXPECT_EQ(dialog.GetQuantityField()->GetValue(),
                                                            "20");
                                                  dialog.ReadControls();
                                                  return wxID_OK;
                                              }));

    ASSERT_EQ(CurrentList().series.size(), 3u);
    EXPECT_EQ(CurrentList().series[2]->GetName(), "Series # 3");
    EXPECT_EQ(CurrentTab(frame)->GetLastSeries(), 2);
}

TEST_F(SeriesCommandsTest, CancelInTheSeriesDialogChangesNothing)
{
    AddSeries("One", 1.0, 10, 1);
    // The last-used position is set beforehand so the cancel can be shown to leave it at 0.
    CurrentTab(frame)->SetLastSeries(0);

    wxTEST_DIALOG(Command(MenuNewSeries),
                  wxExpectModal<DlgAddSeries>([](DlgAddSeries&) { return wxID_CANCEL; }));

    EXPECT_EQ(CurrentList().series.size(), 1u);
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetRowCount(), 1);
    EXPECT_FALSE(CurrentList().modified);
    EXPECT_EQ(CurrentTab(frame)->GetLastSeries(), 0);
}

TEST_F(SeriesCommandsTest, EditWithOkRewritesTheSeriesAndKeepsItsMeasures)
{
    // Measures 4 and 6 average to 5; after the true value is changed to 4, the relative error is
    // (5 - 4) / 4 = 25%.
    Series& series = AddSeriesWithMeasures("Old", {{4, "Bq", 1, 1}, {6, "Bq", 1, 1}});
    SelectRow(0);

    wxTEST_DIALOG(Command(MenuEditSeries),
                  wxExpectModal<DlgAddSeries>(
                      [](DlgAddSeries& dialog)
                      {
                          // Editing reuses the add dialog with another title and the series' own
                          // values; the label's unit comes from its measures.
                          EXPECT_EQ(dialog.GetTitle(), "Changing info about series");
                          EXPECT_EQ(dialog.GetNameField()->GetValue(), "Old");
                          EXPECT_EQ(dialog.GetTrueValueLabel()->GetLabel(),
                                    "True value for current series (Bq)");
                          dialog.GetNameField()->SetValue("New");
                          dialog.GetTrueValueField()->SetValue("4");
                          dialog.GetQuantityField()->SetValue("7");
                          dialog.ReadControls();
                          return wxID_OK;
                      }));

    EXPECT_EQ(series.GetName(), "New");
    EXPECT_EQ(series.GetQuantity(), 7);
    EXPECT_EQ(series.GetMeasureCount(), 2);
    // Average 5 against the true value 4.
    EXPECT_EQ(series.RelativeErrorText(), "25.0");
    EXPECT_EQ(frame->GetCurrentPanelMeasures()->GetDigression()->GetValue(), "25.0");
    EXPECT_EQ(SeriesCell(0, 1), "New");
    // Column 3 shows the quantity.
    EXPECT_EQ(SeriesCell(0, 3), "7");
    EXPECT_TRUE(CurrentList().modified);
    // Accepting with OK saves the edit without running the series.
    EXPECT_TRUE(point.Requests().empty());
}

TEST_F(SeriesCommandsTest, EditWithRunRunsTheEditedSeries)
{
    // The point is made to serve samples before the edit, so the run that RunCode triggers can
    // take its measure.
    point.StartMeasure(kalvit_test::MeasureSequence({{5, 10}}), std::chrono::milliseconds(20));
    Series& series = AddSeries("Old", 0, 3, 1);
    SelectRow(0);

    wxTEST_DIALOG(Command(MenuEditSeries), wxExpectModal<DlgAddSeries>(
                                               [](DlgAddSeries& dialog)
                                               {
                                                   dialog.GetQuantityField()->SetValue("1");
                                                   dialog.ReadControls();
                                                   // Returning RunCode rather than wxID_OK saves the
                                                   // edit and then runs the series; with the quantity
                                                   // set to 1, exactly one measure results.
                                                   return DlgAddSeries::RunCode;
                                               }));

    EXPECT_EQ(series.GetQuantity(), 1);
    EXPECT_EQ(series.GetMeasureCount(), 1);
    EXPECT_TRUE(CurrentList().modified);
}

using DeleteAnswer = CaseTest<SeriesCommandsTest, int>;

// Runs once per answer given to the delete question; only wxID_YES removes the selected series.
TEST_P(DeleteAnswer, OnlyYesDeletesTheSeries)
{
    const int answer = GetParam();
    AddSeries("One", 1, 1, 1);
    AddSeries("Two", 2, 1, 1);
    AddSeries("Three", 3, 1, 1);
    SelectRow(2);

    wxTEST_DIALOG(Command(MenuDeleteSeries),
                  ExpectMessage("Are you sure want delete series?", answer));

    if (answer != wxID_YES)
    {
        EXPECT_EQ(CurrentList().series.size(), 3u);
        EXPECT_FALSE(CurrentList().modified);
        return;
    }
    ASSERT_EQ(CurrentList().series.size(), 2u);
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetRowCount(), 2);
    EXPECT_TRUE(CurrentList().modified);
    // The row before the deleted last one is selected.
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetFirstSelectedRow(), 1);
    EXPECT_EQ(SeriesCell(1, 1), "Two");
}

// Cancel is what Escape and the close box of the question answer.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteAnswer, testing::Values(wxID_YES, wxID_NO, wxID_CANCEL));

TEST_F(SeriesCommandsTest, CommandsOnASeriesNeedASelectedRow)
{
    AddSeries("One", 1, 1, 1);
    SelectRow(-1);
    // A current row without a selected row is not enough: each command shows "Need select item"
    // and resets the current row to -1.
    frame->GetCurrentPanelSeries()->SetCurrentRow(0);
    for (int id : {MenuEditSeries, MenuRunSeries, MenuDeleteSeries, MenuDeleteCalcBlock})
    {
        wxTEST_DIALOG(Command(id), ExpectMessage("Need select item", wxID_OK));
        EXPECT_EQ(frame->GetCurrentPanelSeries()->GetCurrentRow(), -1) << id;
    }
    // None of the four refused commands changes the list or sends a request.
    EXPECT_FALSE(CurrentList().modified);
    EXPECT_EQ(CurrentList().series.size(), 1u);
    EXPECT_TRUE(point.Requests().empty());
}

TEST_F(SeriesCommandsTest, DeleteCalcBlockEmptiesThePathWithoutAQuestion)
{
    Series& series = AddSeries("One", 1, 1, 1);
    series.SetCalcBlock("/tmp/book.xls");
    // UpdateRow puts the path into the row, so the empty cell checked afterwards shows a real
    // change.
    frame->GetCurrentPanelSeries()->UpdateRow(series);
    SelectRow(0);

    // Called outside wxTEST_DIALOG, because no question is expected before the path is emptied.
    Command(MenuDeleteCalcBlock);

    EXPECT_TRUE(series.GetCalcBlock().empty());
    // Column 7 shows the calc block path.
    EXPECT_EQ(SeriesCell(0, 7), "");
    EXPECT_TRUE(CurrentList().modified);
}

TEST_F(SeriesCommandsTest, ClearEmptiesTheTabAndKeepsTheModifiedFlag)
{
    AddSeriesWithMeasures("One", {{1, "Bq", 1, 1}});
    // Filling the measures panel first shows that clearing also empties it.
    frame->ShowSeriesMeasures(0);
    wxCommandEvent clear;
    // The handler is called directly with a default-constructed event.
    frame->OnClear(clear);
    EXPECT_TRUE(CurrentList().series.empty());
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetRowCount(), 0);
    EXPECT_EQ(MeasureRows(), 0);
    EXPECT_FALSE(CurrentList().modified);
}

// A series of an archive with one measure of value.
std::string ArchiveSeries(int number, const char* name, int value)
{
    // Builds one archive series element with one measure whose average is value and whose accuracy
    // and pulses are 1.00. The name is spliced in as is, so it must hold no quotes or angle
    // brackets.
    return "<series number=\"" + std::to_string(number) + "\" name=\"" + name +
           "\" truevalue=\"1\" quantity=\"1\" time=\"1\"><measures><measure><average>" +
           std::to_string(value) +
           "</average><measurement>Bq</measurement><accuracy>1.00</accuracy><pulses>1.00</pulses>"
           "</measure></measures></series>";
}

// Loads three series stored as 3, 1, 2 with averages 30, 10 and 20, so that file order and number
// order differ.
class OutOfOrderTest : public SeriesCommandsTest
{
protected:
    // The series of a file numbered 3, 1, 2.
    OutOfOrderTest()
    {
        const std::string text = "<archive>" + ArchiveSeries(3, "third", 30) +
                                 ArchiveSeries(1, "first", 10) + ArchiveSeries(2, "second", 20) +
                                 "</archive>";
        // The stream reads straight from text's buffer, so text has to stay alive until Load has
        // finished.
        wxMemoryInputStream stream(text.data(), text.size());
        wxXmlDocument document;
        EXPECT_TRUE(document.Load(stream));
        // The root's children are the series elements that ReadArchiveXml reads.
        frame->ReadArchiveXml(document.GetRoot()->GetChildren());
    }

    // Finds a series by name with a linear search. When no series matches, it records a failure
    // and returns the first series, so the list must not be empty.
    const Series& Named(const wxString& name)
    {
        for (const auto& series : CurrentList().series)
            if (series->GetName() == name)
                return *series;
        ADD_FAILURE() << "no series " << name;
        return *CurrentList().series.front();
    }

    // Each row names the series that its commands reach and whose measures it shows.
    void ExpectRowsShowTheirSeries(const std::vector<wxString>& names)
    {
        // This ASSERT returns only from the helper, and the calling test goes on.
        ASSERT_EQ(frame->GetCurrentPanelSeries()->GetRowCount(), static_cast<int>(names.size()));
        for (int row = 0; row < static_cast<int>(names.size()); ++row)
        {
            EXPECT_EQ(SeriesCell(row, 1), names[row]) << row;
            // GetSeries(row) has to return the series whose name the row displays.
            const Series* series = frame->GetSeries(row);
            ASSERT_TRUE(series) << row;
            EXPECT_EQ(series->GetName(), names[row]) << row;
            // Selecting the row refreshes the measures panel, whose average must match the series
            // found by name.
            SelectRow(row);
            EXPECT_EQ(frame->GetCurrentPanelMeasures()->GetAverage()->GetValue(),
                      Named(names[row]).AverageText())
                << row;
        }
    }
};

TEST_F(OutOfOrderTest, EveryRowActsOnTheSeriesItShows)
{
    // The rows are placed by number.
    ExpectRowsShowTheirSeries({"first", "second", "third"});

    SelectRow(0);
    wxTEST_DIALOG(Command(MenuEditSeries), wxExpectModal<DlgAddSeries>(
                                               [](DlgAddSeries& dialog)
                                               {
                                                   EXPECT_EQ(dialog.GetNameField()->GetValue(),
                                                             "first");
                                                   return wxID_CANCEL;
                                               }));

    SelectRow(0);
    // "first" already holds a measure, so running it asks for confirmation first; answering yes
    // replaces that measure with one taken from the point.
    wxTEST_DIALOG(Command(MenuRunSeries),
                  ExpectMessage("Are you sure want run series again", wxID_YES));
    // The expected text is the first taken sample formatted by a Series of its own. "third"
    // keeping 30.0 shows that the run did not reach the series stored first in the file.
    EXPECT_EQ(
        Named("first").MeasureValueText(0),
        Series(std::vector<Measure>{{TakenSamples().at(0).value, "Bq", 0, 0}}, "", 0, 1, 1, 1, "")
            .MeasureValueText(0));
    EXPECT_EQ(Named("third").MeasureValueText(0), "30.0");
    ExpectRowsShowTheirSeries({"first", "second", "third"});

    SelectRow(0);
    // Deleting row 0 removes "first", and the remaining rows still match their series.
    wxTEST_DIALOG(Command(MenuDeleteSeries),
                  ExpectMessage("Are you sure want delete series?", wxID_YES));
    ExpectRowsShowTheirSeries({"second", "third"});
    ASSERT_EQ(CurrentList().series.size(), 2u);
}

} // namespace
