/*
 * Exercises the series, status and measures panels of a live frame's current tab, as FrameTest
 * provides it. SeriesPanelTest keeps the tab's series list and its panel in step by inserting each
 * series into the list before adding its row, so row i shows list->series[i]. The tests work the
 * panels as a user would: selecting rows, sending list, key and menu events, and clicking column
 * titles. They then read back the cell texts, the selection, and the enabled states and colours
 * the panels show. Any dialog raised along the way is answered through wxTEST_DIALOG.
 */
#include "tests/frame/frametestsupport.h"

#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include <wx/settings.h>
#include <wx/stattext.h>

#include "app/frame/contextmenupoint.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/frame/panelstatus.h"
#include "app/frame/statusbox.h"
#include "series/series.h"
#include "series/serieslist.h"

namespace
{

// The check mark that the flag columns show for a setting that is on, where a dash shows one that
// is off.
const wxString Root(wxUniChar(0x221A));

// A frame whose current tab holds series, with rows written as the series commands write them.
class SeriesPanelTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        list = frame->GetCurrentSeriesList();
        panel = frame->GetCurrentPanelSeries();
        measures = frame->GetCurrentPanelMeasures();
    }

    // Each new series gets the next 1-based number and is inserted at the end of the list, so
    // number minus one is its index. For example, on an empty list the first series gets number 1
    // at index 0. The constructor's 3 and 2 show up in columns 3 and 4 of the row.
    Series& Append(const wxString& name, const wxString& calcBlock = "")
    {
        const int number = static_cast<int>(list->series.size()) + 1;
        list->Insert(std::make_unique<Series>(name, 1.0, number, 2, 3, calcBlock), number - 1);
        Series& series = *list->series.back();
        panel->AddRow(series);
        return series;
    }

    // Rows are named S1 to Scount and numbered 1 to count, which the deletion cases rely on.
    void Fill(int count)
    {
        for (int i = 1; i <= count; ++i)
            Append(wxString::Format("S%d", i));
    }

    // The texts of one column from the top row down, or an empty vector when there are no rows.
    std::vector<wxString> Column(int column) const
    {
        std::vector<wxString> texts;
        for (int row = 0; row < panel->GetRowCount(); ++row)
            texts.push_back(panel->GetList()->GetItemText(row, column));
        return texts;
    }

    // Only the list's selection state is set; as the measures test shows, the panel follows it to
    // its current row and shows that series' measures.
    void Select(int row)
    {
        panel->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    SeriesList* list = nullptr;
    PanelSeries* panel = nullptr;
    PanelMeasures* measures = nullptr;
};

// AddRow both remembers and selects the new row, so a single row is row 0 on both counts.
TEST_F(SeriesPanelTest, RowsShowTheSeriesWithCheckMarks)
{
    Series& series = Append("Background", "/books/a.xls");
    EXPECT_EQ(0, panel->GetCurrentRow());
    EXPECT_EQ(0, panel->GetFirstSelectedRow());

    // Algorithm set and rolled back fill column 5 with two marks. Params set without rollback fill
    // column 6 with a mark then a dash.
    DynParamsSettings settings;
    settings.setParams = true;
    settings.setAlgorithm = true;
    settings.rollbackAlgorithm = true;
    series.SetDynParamsSettings(settings);
    series.SetName("Renamed");
    panel->UpdateRow(series);

    const std::vector<wxString> row = {"1",          "Renamed",     series.TrueValueWithUnitText(),
                                       "3",          "2",           Root + "  " + Root,
                                       Root + "  -", "/books/a.xls"};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(row[column], panel->GetList()->GetItemText(0, column)) << column;
    EXPECT_EQ(8, panel->GetList()->GetColumnCount());
}

// UpdateRow looks up the row by the series itself, not by the remembered row. It then moves the
// remembered row and the selection to that row, here from 0 to 2.
TEST_F(SeriesPanelTest, UpdateRowWritesTheRowOfTheSeriesWhateverRowIsRemembered)
{
    Fill(3);
    panel->SetCurrentRow(0);
    list->series[2]->SetName("Renamed");
    panel->UpdateRow(*list->series[2]);
    EXPECT_EQ((std::vector<wxString>{"S1", "S2", "Renamed"}), Column(1));
    EXPECT_EQ(2, panel->GetCurrentRow());
    EXPECT_EQ(2, panel->GetFirstSelectedRow());
}

// A series whose number (9) exceeds the row count is not in the list, yet still gets a row: it
// goes after the last one, at row 2, and shows its own number.
TEST_F(SeriesPanelTest, ARowNumberBeyondTheListGoesAtItsEnd)
{
    Fill(2);
    Series outside("Read from a file", 0, 9, 1, 1, "");
    panel->AddRow(outside);
    ASSERT_EQ(3, panel->GetRowCount());
    EXPECT_EQ(2, panel->GetCurrentRow());
    EXPECT_EQ("9", panel->GetList()->GetItemText(2, 0));
    EXPECT_EQ("Read from a file", panel->GetList()->GetItemText(2, 1));
}

// The average field reads (2.0 + 4.0) / 2 = 3.00 to two decimals. Passing -1 to ShowSeriesMeasures
// empties both the rows and the statistics.
TEST_F(SeriesPanelTest, SelectingARowShowsItsMeasures)
{
    Fill(2);
    list->series[0]->SetMeasures({Measure(2.0f, "V", 1.0f, 4.0f), Measure(4.0f, "V", 1.0f, 4.0f)});
    Select(0);
    EXPECT_EQ(0, panel->GetCurrentRow());
    EXPECT_EQ(2, measures->GetList()->GetItemCount());
    EXPECT_EQ("3.00", measures->GetAverage()->GetValue());
    frame->ShowSeriesMeasures(-1);
    EXPECT_EQ(0, measures->GetList()->GetItemCount());
    EXPECT_EQ("", measures->GetAverage()->GetValue());
}

// One deletion: how many rows to fill, which remembered row to delete, the expected number and
// name columns afterwards, and the expected first selected and remembered rows.
struct DeletionCase
{
    int rows;
    int deleted;
    std::vector<wxString> numbers;
    std::vector<wxString> names;
    int selected;
    int currentRow;
};

// Names a case by its deleted row and row count in failure messages, in place of the raw bytes
// gtest would print.
void PrintTo(const DeletionCase& c, std::ostream* out)
{
    *out << "row " << c.deleted << " of " << c.rows;
}

class RowDeletionTest : public SeriesPanelTest, public testing::WithParamInterface<DeletionCase>
{
};

// Deleting row 1 of 5 removes S2 and renumbers S3 to S5 as 2 to 4, then selects the row that moved
// up into place. Deleting the last row selects the one above it. Deleting the only row leaves no
// selection (-1) while the remembered row stays 0.
TEST_P(RowDeletionTest, RenumbersTheRowsBehindAndSelectsANeighbour)
{
    const DeletionCase& c = GetParam();
    Fill(c.rows);
    panel->SetCurrentRow(c.deleted);
    panel->DeleteSelectedRow();
    EXPECT_EQ(c.numbers, Column(0));
    EXPECT_EQ(c.names, Column(1));
    EXPECT_EQ(c.selected, panel->GetFirstSelectedRow());
    EXPECT_EQ(c.currentRow, panel->GetCurrentRow());
}

INSTANTIATE_TEST_SUITE_P(
    Panel, RowDeletionTest,
    testing::Values(DeletionCase{5, 4, {"1", "2", "3", "4"}, {"S1", "S2", "S3", "S4"}, 3, 3},
                    DeletionCase{5, 1, {"1", "2", "3", "4"}, {"S1", "S3", "S4", "S5"}, 1, 1},
                    DeletionCase{1, 0, {}, {}, -1, 0},
                    // A remembered row outside the list deletes nothing.
                    DeletionCase{2, 7, {"1", "2"}, {"S1", "S2"}, 1, 7}));

// MenuNewSeries stays enabled even with no rows. The row commands need a selected row. The calc
// block commands also need the selected series to carry a calc block text, so row 0, which has
// none, keeps them disabled.
TEST_F(SeriesPanelTest, PopupEnablesTheCommandsForTheSelection)
{
    const std::vector<int> rowCommands = {MenuRunSeries, MenuEditSeries, MenuDeleteSeries,
                                          MenuDynParamsSeries, MenuCalcBlock};
    const std::vector<int> calcBlockCommands = {MenuRunCalcBlock, MenuDeleteCalcBlock};
    const wxMenu& menu = panel->GetPopupMenu();

    panel->PreparePopupMenu();
    EXPECT_TRUE(menu.IsEnabled(MenuNewSeries));
    for (int id : rowCommands)
        EXPECT_FALSE(menu.IsEnabled(id)) << id;
    for (int id : calcBlockCommands)
        EXPECT_FALSE(menu.IsEnabled(id)) << id;

    Append("Without workbook");
    Append("With workbook", "/books/b.xls");
    Select(0);
    panel->PreparePopupMenu();
    for (int id : rowCommands)
        EXPECT_TRUE(menu.IsEnabled(id)) << id;
    for (int id : calcBlockCommands)
        EXPECT_FALSE(menu.IsEnabled(id)) << id;

    Select(1);
    panel->PreparePopupMenu();
    for (int id : calcBlockCommands)
        EXPECT_TRUE(menu.IsEnabled(id)) << id;
}

// A context menu event from the keyboard carries wxDefaultPosition rather than a mouse point, so
// the popup opens at half the panel's width and height; a 400 x 300 panel gives (200, 150).
TEST_F(SeriesPanelTest, AKeyboardPopupOpensAtThePanelsCentre)
{
    const wxContextMenuEvent key(wxEVT_CONTEXT_MENU, panel->GetId(), wxDefaultPosition);
    EXPECT_EQ(wxPoint(panel->GetSize().GetWidth() / 2, panel->GetSize().GetHeight() / 2),
              ContextMenuPoint(*panel, key));
}

// A menu command event sent to the panel propagates upward to the frame's handler. With no row
// selected, that handler reports the message, which MessageAnswer confirms with OK and records.
TEST_F(SeriesPanelTest, APopupCommandTravelsUpToTheFrame)
{
    // Delete series without a selected row reaches the frame's command, which reports it.
    MessageAnswer::Seen seen;
    wxCommandEvent event(wxEVT_MENU, MenuDeleteSeries);
    wxTEST_DIALOG(panel->ProcessWindowEvent(event), MessageAnswer(wxID_OK, &seen));
    EXPECT_EQ("Need select item", seen.message);
}

// The Delete key asks for confirmation first. Answering Yes removes the series both from the list
// and from the panel, leaving S1 alone.
TEST_F(SeriesPanelTest, DeleteKeyInTheListDeletesTheSelectedSeries)
{
    Fill(2);
    Select(1);
    wxListEvent key(wxEVT_LIST_KEY_DOWN, panel->GetList()->GetId());
    key.SetEventObject(panel->GetList());
    key.SetKeyCode(WXK_DELETE);
    MessageAnswer::Seen seen;
    wxTEST_DIALOG(panel->GetList()->ProcessWindowEvent(key), MessageAnswer(wxID_YES, &seen));
    EXPECT_EQ("Are you sure want delete series?", seen.message);
    EXPECT_EQ(1u, list->series.size());
    EXPECT_EQ(std::vector<wxString>{"S1"}, Column(1));
}

// The width shared out is the client width minus the scrollbar arrow metric minus 15, truncated
// toward zero per column. With a client width of 1000 and a metric of 17, that leaves 968, so
// column 7 gets 232 and column 0 gets 48.
TEST_F(SeriesPanelTest, ColumnsTakeTheirSharesOfTheWidth)
{
    const int available =
        panel->GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_Y) - 15;
    ASSERT_GT(available, 0);
    EXPECT_EQ(static_cast<int>(available * 0.24), panel->GetList()->GetColumnWidth(7));
    EXPECT_EQ(static_cast<int>(available * 0.05), panel->GetList()->GetColumnWidth(0));
}

// buttonFace is the system colour of a box that is not lit, read once so the tests can compare
// against it.
class StatusPanelTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        status = frame->GetCurrentPanelStatus();
        buttonFace = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    }

    PanelStatus* status = nullptr;
    wxColour buttonFace;
};

// Bits are numbered 1 to 16, and numbers outside that range give null for both box and label. A
// bit with no default name keeps the text its label already had: empty at first, and a single
// blank after Reset.
TEST_F(StatusPanelTest, NamesLabelsUpToTheBitCount)
{
    for (int bit = 1; bit <= 16; ++bit)
    {
        ASSERT_TRUE(status->GetBox(bit)) << bit;
        ASSERT_TRUE(status->GetLabel(bit)) << bit;
        EXPECT_FALSE(status->GetLabel(bit)->IsEnabled()) << bit;
    }
    for (int outside : {0, 17})
    {
        EXPECT_FALSE(status->GetBox(outside)) << outside;
        EXPECT_FALSE(status->GetLabel(outside)) << outside;
    }
    StatusBits bits;
    bits.MakeDefault();
    status->SetBitNames(bits);
    EXPECT_EQ("Shortcut circuit", status->GetLabel(1)->GetLabelText());
    EXPECT_EQ("Params have been changed", status->GetLabel(11)->GetLabelText());
    EXPECT_EQ("", status->GetLabel(12)->GetLabelText());

    status->Reset();
    status->SetBitNames(bits);
    EXPECT_EQ(" ", status->GetLabel(12)->GetLabelText());
    EXPECT_EQ("Block is absence", status->GetLabel(2)->GetLabelText());
}

// Style 1 colours a lit box yellow (255, 250, 0) and style 2 colours it red.
TEST_F(StatusPanelTest, SetBitsLightTheirLabelsAndColourTheirBoxes)
{
    std::map<int, StatusBitInfo> entries = {{1, StatusBitInfo("Low", 1)},
                                            {2, StatusBitInfo("High", 2)}};
    status->SetBitNames(StatusBits(entries));

    // Bit n is the mask 1 << (n - 1), so 0x0001 lights bit 1 only, and 0x8002 lights bits 2 and
    // 16. Each word replaces the previous one, which is why bit 1 goes dark again.
    status->ShowStatusWord(0x0001);
    EXPECT_TRUE(status->GetLabel(1)->IsEnabled());
    EXPECT_EQ(wxColour(255, 250, 0), status->GetBox(1)->GetBackgroundColour());
    for (int bit = 2; bit <= 16; ++bit)
    {
        EXPECT_FALSE(status->GetLabel(bit)->IsEnabled()) << bit;
        EXPECT_EQ(buttonFace, status->GetBox(bit)->GetBackgroundColour()) << bit;
    }

    // Bit 2 has a red style; bit 16 has no entry and takes the default green.
    status->ShowStatusWord(0x8002);
    EXPECT_FALSE(status->GetLabel(1)->IsEnabled());
    EXPECT_EQ(buttonFace, status->GetBox(1)->GetBackgroundColour());
    EXPECT_EQ(*wxRED, status->GetBox(2)->GetBackgroundColour());
    EXPECT_EQ(*wxGREEN, status->GetBox(16)->GetBackgroundColour());
    EXPECT_TRUE(status->GetLabel(16)->IsEnabled());

    // Reset enables every label with a single blank and returns each box to the button face
    // colour, whether or not it was lit.
    status->Reset();
    EXPECT_TRUE(status->GetLabel(2)->IsEnabled());
    EXPECT_EQ(" ", status->GetLabel(2)->GetLabelText());
    EXPECT_EQ(buttonFace, status->GetBox(2)->GetBackgroundColour());
    EXPECT_EQ(buttonFace, status->GetBox(16)->GetBackgroundColour());
}

// Three measures whose values, 1.5, 3.0 and 2.0, are in neither ascending nor descending order, so
// any sort shows up as a change in row order.
class MeasuresPanelTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        measures = frame->GetCurrentPanelMeasures();
        series = std::make_unique<Series>("S", 2.0, 1, 1, 3, "");
        series->SetMeasures({Measure(1.5f, "V", 3.0f, 30.0f), Measure(3.0f, "V", 1.0f, 10.0f),
                             Measure(2.0f, "V", 2.0f, 20.0f)});
        measures->ShowSeries(*series);
    }

    std::vector<wxString> Column(int column) const
    {
        std::vector<wxString> texts;
        for (int row = 0; row < measures->GetList()->GetItemCount(); ++row)
            texts.push_back(measures->GetList()->GetItemText(row, column));
        return texts;
    }

    // Reads only the header text of a column, which carries the sort marker.
    wxString Title(int column) const
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        measures->GetList()->GetColumn(column, item);
        return item.GetText();
    }

    // Sends the click as the list would, with the list as the event object, so the panel's own
    // handler sorts.
    void ClickTitle(int column)
    {
        wxListEvent click(wxEVT_LIST_COL_CLICK, measures->GetList()->GetId());
        click.SetEventObject(measures->GetList());
        click.SetColumn(column);
        measures->GetList()->ProcessWindowEvent(click);
    }

    PanelMeasures* measures = nullptr;
    std::unique_ptr<Series> series;
};

// Values and pulses are shown with two decimals, in the order the series holds them. A column past
// the last (4) has an empty title.
TEST_F(MeasuresPanelTest, ShowsTheSeriesInMeasureOrderWithItsStatistics)
{
    EXPECT_EQ((std::vector<wxString>{"1.50", "3.00", "2.00"}), Column(0));
    EXPECT_EQ((std::vector<wxString>{"V", "V", "V"}), Column(1));
    EXPECT_EQ((std::vector<wxString>{"30.00", "10.00", "20.00"}), Column(3));
    EXPECT_EQ(series->AverageText(), measures->GetAverage()->GetValue());
    EXPECT_EQ(series->MinimumText(), measures->GetMinimum()->GetValue());
    EXPECT_EQ(series->MaximumText(), measures->GetMaximum()->GetValue());
    EXPECT_EQ(series->DeviationText(), measures->GetDeviation()->GetValue());
    EXPECT_EQ(series->RelativeErrorText(), measures->GetDigression()->GetValue());
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(measures->GetColumnTitle(column), Title(column));
    EXPECT_EQ("Average", measures->GetColumnTitle(0));
    EXPECT_EQ("", measures->GetColumnTitle(4));
}

// Clicking the sorted column reverses its direction. Clicking another column sorts it ascending
// and strips the marker from the old title. Sorting by column 2 ascending (1, 2, 3) puts the
// values in the order 3.00, 2.00, 1.50. Column -1 changes nothing.
TEST_F(MeasuresPanelTest, TitleClicksSortAndMarkTheDirection)
{
    ClickTitle(0); // the sort starts at column 0 ascending, so the first click descends
    EXPECT_EQ((std::vector<wxString>{"3.00", "2.00", "1.50"}), Column(0));
    EXPECT_EQ("v Average", Title(0));

    ClickTitle(0);
    EXPECT_EQ((std::vector<wxString>{"1.50", "2.00", "3.00"}), Column(0));
    EXPECT_EQ("^ Average", Title(0));

    ClickTitle(2);
    EXPECT_EQ((std::vector<wxString>{"1.00", "2.00", "3.00"}), Column(2));
    EXPECT_EQ((std::vector<wxString>{"3.00", "2.00", "1.50"}), Column(0));
    EXPECT_EQ("^ Average counting rate", Title(2));
    EXPECT_EQ("Average", Title(0));

    ClickTitle(-1);
    EXPECT_EQ("^ Average counting rate", Title(2));

    // The marker survives a refill, which comes in measure order.
    measures->ShowSeries(*series);
    EXPECT_EQ((std::vector<wxString>{"1.50", "3.00", "2.00"}), Column(0));
    EXPECT_EQ("^ Average counting rate", Title(2));
}

// Each row's item data is its index, which the sort keys are looked up by. Texts with no leading
// number read as 0, so "abc" and "" tie between -1 and 1.5. "1.5" and "1.50" tie as the same
// number.
TEST_F(MeasuresPanelTest, TiesAndTextsWithoutANumberSortByTheirLeadingNumbers)
{
    wxListCtrl& list = *measures->GetList();
    list.DeleteAllItems();
    const char* const texts[] = {"2.0", "abc", "1.5", "-1", "1.50", ""};
    for (long row = 0; row < 6; ++row)
    {
        list.InsertItem(row, texts[row]);
        list.SetItemData(row, row);
    }

    ClickTitle(0);
    ClickTitle(0);
    const std::vector<wxString> ascending = Column(0);
    ASSERT_EQ(6u, ascending.size());
    EXPECT_EQ("-1", ascending[0]);
    EXPECT_THAT(std::vector<wxString>(ascending.begin() + 1, ascending.begin() + 3),
                testing::UnorderedElementsAre("abc", ""));
    EXPECT_THAT(std::vector<wxString>(ascending.begin() + 3, ascending.begin() + 5),
                testing::UnorderedElementsAre("1.5", "1.50"));
    EXPECT_EQ("2.0", ascending[5]);
    EXPECT_EQ("^ Average", Title(0));

    ClickTitle(0);
    EXPECT_EQ("2.0", Column(0).front());
    EXPECT_EQ("-1", Column(0).back());
    EXPECT_EQ("v Average", Title(0));
}

// A live measure of 0.0042 V is rescaled to 4.20 mV by its own value, and its pulses are shown
// without decimals. Each added row becomes the selected one. Sorting column 3 compares numbers, so
// 7 comes before 12 even though "12" would come first as text.
TEST_F(MeasuresPanelTest, LiveRowsAppendSelectedAndSortByTheirOwnTexts)
{
    measures->Clear();
    EXPECT_EQ(0, measures->GetList()->GetItemCount());
    EXPECT_EQ("", measures->GetAverage()->GetValue());

    measures->AddMeasure(Measure(0.0042f, "V", 1.0f, 12.0f), 0);
    measures->AddMeasure(Measure(5.0f, "V", 2.0f, 7.0f), 1);
    EXPECT_EQ((std::vector<wxString>{"4.20", "5.00"}), Column(0));
    EXPECT_EQ((std::vector<wxString>{"mV", "V"}), Column(1));
    EXPECT_EQ((std::vector<wxString>{"12", "7"}), Column(3));
    EXPECT_EQ(1, measures->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));

    ClickTitle(3);
    EXPECT_EQ((std::vector<wxString>{"7", "12"}), Column(3));
}

} // namespace
