/*
 * Tests the main frame's dynamic-parameter commands against a simulated point reached through a
 * serial device path. The fixture gives the point three parameters (float, byte, float), sets the
 * application's port to it, and opens the main frame and a second frame. The second frame's
 * enabled state shows whether an exchange left other windows disabled. Tests fire menu commands
 * through Command and answer the dialogs with wxTEST_DIALOG. They then check the point's recorded
 * requests and writes, the description cached in the current tab, the selected series' settings
 * and the list's modified flag. The expectations place the parameters at variables 113, 115 and
 * 117 and the algorithm at 21.
 */
#include "tests/dynparams/dynparamstest.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/dialogs/dlgsetdynamicparams.h"
#include "app/dialogs/dlgsetdynamicparamsdevice.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelseries.h"
#include "app/frame/seriesrowtexts.h"
#include "app/settings/appsettings.h"
#include "device/exception.h"
#include "series/series.h"
#include "series/serieslist.h"

using kalvit_test::SimRequest;
using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;

namespace
{

// Destroyed windows stay listed until the next idle time; shown ones are the live ones.
int ShownTopLevelWindows()
{
    // IsShown adds 0 or 1, so this counts visible windows only.
    int shown = 0;
    for (wxWindow* window : wxTopLevelWindows)
        shown += window->IsShown();
    return shown;
}

wxListCtrl& List(wxWindow& dialog)
{
    // Both parameter dialogs name their list control the same way, so this serves either one.
    return *XRCCTRL(dialog, "ID_LC_DYNAMIC_PARAMS", wxListCtrl);
}

// The value bytes of a write request (after its variable number).
std::vector<std::uint8_t> WrittenValue(const SimRequest& write)
{
    // The first data byte is the variable number; the rest is the value. The request must hold at
    // least that byte.
    return {write.data.begin() + 1, write.data.end()};
}

class DynParamsCommandTest : public testing::Test
{
protected:
    DynParamsCommandTest()
    {
        // The tests below see these three at variables 113, 115 and 117.
        MakeParamPoint(point, {SimValue::Float(1.5f), SimValue::Byte(7), SimValue::Float(12.345f)});
        AppSettings.serialPort = point.DevicePath();
        AppSettings.address = delvo_nexil::Address{255, 255, 255};
        // The frame is created after the port settings, so every exchange it starts goes to the
        // simulated point.
        frame = new MainFrame;
        frame->Show();
        // A second shown frame whose enabled state reveals a window-disabling exchange left open.
        // It also makes the expected shown count 2.
        other = new wxFrame(nullptr, wxID_ANY, "other");
        other->Show();
    }
    ~DynParamsCommandTest() override
    {
        // The helper frame goes first, then the main frame, each waiting until destruction
        // completes.
        DestroyAndWait(other);
        DestroyAndWait(frame);
    }

    void Command(int id)
    {
        // Sends the menu event straight to the frame, as if the item had been chosen.
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
    }

    MainPanel& CurrentTab() const { return *frame->GetTab(frame->GetCurrentTab()); }

    // Adds the series to both the current list and the panel's rows, so a row can be selected. The
    // returned series is owned by the list.
    Series& AddSeries()
    {
        SeriesList& list = *frame->GetCurrentSeriesList();
        list.Add(std::make_unique<Series>("S", 1.0, 1, 1, 1, wxString()));
        frame->GetCurrentPanelSeries()->AddRow(*list.series.back());
        return *list.series.back();
    }

    // Sets the selected state on row only and clears it on every other row. A row of -1 clears all
    // of them.
    void SelectRow(int row)
    {
        wxListCtrl* list = frame->GetCurrentPanelSeries()->GetList();
        for (int other = 0; other < list->GetItemCount(); ++other)
            list->SetItemState(other, other == row ? wxLIST_STATE_SELECTED : 0,
                               wxLIST_STATE_SELECTED);
    }

    // Every exchange is over: the other windows are enabled again, the frame never was
    // disabled, and no busy notice is left.
    void ExpectNoExchangeLeft()
    {
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(other->IsEnabled());
        // The main frame plus the helper frame; a busy notice or dialog left shown would raise the
        // count.
        EXPECT_EQ(ShownTopLevelWindows(), 2);
    }

    SimulatedPoint point;
    MainFrame* frame = nullptr;
    wxFrame* other = nullptr;
};

TEST_F(DynParamsCommandTest, SetDynParamsWritesTheEditedValuesAndTheUntouchedOneAsRead)
{
    // The third parameter's value as read, to compare with what is written back for it.
    const SimValue third = *point.Get(117);
    point.ClearRequests();
    wxTEST_DIALOG(Command(MenuSetDynParams),
                  AnswerDialog<DlgSetDynamicParamsDevice>(
                      [this](DlgSetDynamicParamsDevice& dialog)
                      {
                          // No exchange is under way while the dialog is up.
                          EXPECT_TRUE(other->IsEnabled());
                          EXPECT_EQ(ShownTopLevelWindows(), 2);
                          // Only rows 0 and 1 are edited. Row 2 shows its read value as text,
                          // which the later writes must not round.
                          List(dialog).SetItemText(0, "2.25");
                          List(dialog).SetItemText(1, "9");
                          EXPECT_EQ(List(dialog).GetItemText(2), "12.3");
                          // Choice index 2 goes out to variable 21 as byte 3, per the write check
                          // below.
                          XRCCTRL(dialog, "ID_CH_ALGORITHMS", wxChoice)->SetSelection(2);
                          dialog.TransferDataFromWindow();
                          return wxID_OK;
                      }));
    ExpectNoExchangeLeft();

    const auto writes = point.Writes();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].variable, 113);
    EXPECT_EQ(WrittenValue(writes[0]), SimValue::Float(2.25f).bytes);
    EXPECT_EQ(writes[1].variable, 115);
    EXPECT_EQ(WrittenValue(writes[1]), SimValue::Byte(9).bytes);
    EXPECT_EQ(writes[2].variable, 117);
    // The untouched third parameter is written back with its read type and bytes, so its value on
    // the point is unchanged.
    EXPECT_EQ(writes[2].type, third.type);
    EXPECT_EQ(WrittenValue(writes[2]), third.bytes);
    EXPECT_EQ(writes[3].variable, 21);
    EXPECT_EQ(WrittenValue(writes[3]), SimValue::Byte(3).bytes);
    EXPECT_EQ(point.Get(117), third);

    // The tab now holds the point as written: the calculation block takes it without asking.
    point.ClearRequests();
    PointInfo info;
    // No requests: the tab now answers from what it cached at the write.
    ASSERT_TRUE(frame->GetPointInfo(CurrentTab(), info));
    EXPECT_TRUE(point.Requests().empty());
    ASSERT_EQ(info.params.size(), 3u);
    EXPECT_EQ(boost::any_cast<float>(info.params[0].GetValue()), 2.25f);
    EXPECT_EQ(boost::any_cast<std::uint8_t>(info.params[1].GetValue()), 9);
    EXPECT_EQ(boost::any_cast<float>(info.params[2].GetValue()), 12.345f);
    // Writing to the point changes no series, so the list stays unmodified.
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);
}

TEST_F(DynParamsCommandTest, UntouchedAndEmptiedCellsWriteBackEveryKindOfParameterAsRead)
{
    // A parameter count of 0 lets each AddParameter below place one value in order.
    point.Set(SimulatedPoint::ParameterCountVariable, SimValue::Byte(0));
    std::vector<SimValue> values = SampleParameterValues();
    // A float whose full text keeps only a few digits, and 120 packed as 12 x 10^1 with bits in
    // the upper half of its word, where the point's own packing would give 120 x 10^0.
    values.push_back(SimValue::Float(1.2345e-30f));
    values.push_back(SimValue::LSingle(0xABCD0C0C));
    // Parameter i is written to 113 + 2 * i; for example i = 2 goes to 117.
    for (std::size_t i = 0; i < values.size(); ++i)
        point.AddParameter("Kind " + std::to_string(i), values[i]);
    // Both untouched cells and emptied cells must write every kind back with its read type and
    // bytes.
    for (const bool emptied : {false, true})
    {
        point.ClearRequests();
        wxTEST_DIALOG(Command(MenuSetDynParams),
                      AnswerDialog<DlgSetDynamicParamsDevice>(
                          [emptied](DlgSetDynamicParamsDevice& dialog)
                          {
                              if (emptied)
                                  for (long row = 0; row < List(dialog).GetItemCount(); ++row)
                                      List(dialog).SetItemText(row, wxString());
                              dialog.TransferDataFromWindow();
                              return wxID_OK;
                          }));
        const auto writes = point.Writes();
        // One write per parameter, then one for the algorithm.
        ASSERT_EQ(writes.size(), values.size() + 1) << emptied;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_EQ(writes[i].variable, static_cast<int>(113 + 2 * i));
            EXPECT_EQ(writes[i].type, values[i].type) << i << " " << emptied;
            EXPECT_EQ(WrittenValue(writes[i]), values[i].bytes) << i << " " << emptied;
        }
        // The point's current algorithm was preselected and goes back unchanged.
        EXPECT_EQ(writes.back().variable, 21);
        EXPECT_EQ(WrittenValue(writes.back()), SimValue::Byte(2).bytes);
    }
}

TEST_F(DynParamsCommandTest, WriteByPositionKeepsTheParametersBeyondTheTexts)
{
    // Each case writes two texts to a three-parameter point; the third parameter must go back as
    // read.
    const SimValue third = *point.Get(117);
    struct Case
    {
        int algorithm;
        std::size_t writes;
    } cases[] = {{2, 4}, {-1, 3}};
    for (const Case& c : cases)
    {
        PointInfo info;
        std::vector<AlgorithmInfo> algorithms;
        // Reads again for each case, since the first case already changed the point.
        ReadPoint(point, info, algorithms);
        point.ClearRequests();
        DynParamsSettings settings;
        settings.values = {"0.75", "4"};
        settings.algorithm = c.algorithm;
        frame->WriteDynParamsOpen(CurrentTab(), settings, info);
        ExpectNoExchangeLeft();

        const auto writes = point.Writes();
        ASSERT_EQ(writes.size(), c.writes);
        EXPECT_EQ(WrittenValue(writes[0]), SimValue::Float(0.75f).bytes);
        EXPECT_EQ(WrittenValue(writes[1]), SimValue::Byte(4).bytes);
        EXPECT_EQ(WrittenValue(writes[2]), third.bytes);
        if (c.algorithm != -1)
        {
            EXPECT_EQ(writes[3].variable, 21);
            EXPECT_EQ(WrittenValue(writes[3]), SimValue::Byte(3).bytes);
        }
        // The passed info takes the written value, and the tab caches that same description.
        EXPECT_EQ(boost::any_cast<float>(info.params[0].GetValue()), 0.75f);
        EXPECT_EQ(boost::any_cast<float>(CurrentTab().GetPointInfo().params[0].GetValue()), 0.75f);
    }
}

TEST_F(DynParamsCommandTest, GetPointInfoReadsThePointOnEveryCallUntilTheTabHoldsADescription)
{
    // Reading alone caches nothing, so each call asks the point again and the tab stays empty.
    for (int call = 0; call < 2; ++call)
    {
        point.ClearRequests();
        PointInfo info;
        ASSERT_TRUE(frame->GetPointInfo(CurrentTab(), info));
        EXPECT_FALSE(point.Requests().empty());
        ASSERT_EQ(info.params.size(), 3u);
        EXPECT_EQ(boost::any_cast<float>(info.params[2].GetValue()), 12.345f);
        EXPECT_TRUE(CurrentTab().GetPointInfo().params.empty());
        ExpectNoExchangeLeft();
    }
}

TEST_F(DynParamsCommandTest, EachTabCachesTheDescriptionWrittenFromIt)
{
    PointInfo info;
    std::vector<AlgorithmInfo> algorithms;
    ReadPoint(point, info, algorithms);
    DynParamsSettings settings;
    settings.values = {"0.75"};
    // Writing from tab 0 caches the description in that tab only.
    frame->WriteDynParamsOpen(CurrentTab(), settings, info);

    frame->AddTab(1, "2");
    ASSERT_EQ(frame->GetCurrentTab(), 1);
    point.ClearRequests();
    PointInfo onNewTab;
    ASSERT_TRUE(frame->GetPointInfo(CurrentTab(), onNewTab));
    EXPECT_FALSE(point.Requests().empty()) << "the new tab holds no description yet";
    ASSERT_EQ(onNewTab.params.size(), 3u);
    // The new tab reads the point, which already holds 0.75 from the write.
    EXPECT_EQ(boost::any_cast<float>(onNewTab.params[0].GetValue()), 0.75f);

    frame->GetNotebook()->SetSelection(0);
    ASSERT_EQ(frame->GetCurrentTab(), 0);
    point.ClearRequests();
    PointInfo onWrittenTab;
    ASSERT_TRUE(frame->GetPointInfo(CurrentTab(), onWrittenTab));
    // Back on tab 0, the cache answers with no requests.
    EXPECT_TRUE(point.Requests().empty());
    EXPECT_EQ(boost::any_cast<float>(onWrittenTab.params[0].GetValue()), 0.75f);
    ExpectNoExchangeLeft();
}

TEST_F(DynParamsCommandTest, DynParamsSeriesStoresTheDialogsSettingsInTheSelectedSeries)
{
    Series& series = AddSeries();
    DynParamsSettings before;
    // Four values against a point with three parameters.
    before.values = {"1.25", "2", "3", "4"};
    series.SetDynParamsSettings(before);
    SelectRow(0);
    point.ClearRequests();
    wxTEST_DIALOG(Command(MenuDynParamsSeries),
                  AnswerDialog<DlgSetDynamicParams>(
                      [](DlgSetDynamicParams& dialog)
                      {
                          EXPECT_EQ(List(dialog).GetItemText(0), "1.25");
                          // OK is sent as a button event so the dialog handles it as a press
                          // before the answer is returned.
                          XRCCTRL(dialog, "ID_CB_DONE_SET_PARAMS", wxCheckBox)->SetValue(true);
                          wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                          dialog.ProcessWindowEvent(ok);
                          return wxID_OK;
                      }));
    ExpectNoExchangeLeft();
    // This command changes only the series; nothing is written to the point.
    EXPECT_TRUE(point.Writes().empty());

    const DynParamsSettings after = series.GetDynParamsSettings();
    EXPECT_TRUE(after.setParams);
    // The values are cut to the point's three parameters, whose numbers are stored with them.
    EXPECT_EQ(after.values, (std::vector<wxString>{"1.25", "2", "3"}));
    EXPECT_EQ(after.paramNumbers, (std::vector<std::uint8_t>{113, 115, 117}));
    // The algorithm the series named none of: the point's current one comes back.
    EXPECT_EQ(after.algorithm, 1);
    EXPECT_TRUE(frame->GetCurrentSeriesList()->modified);
    // Column 4 of the series row is refreshed to the text SeriesRowTexts now gives.
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetList()->GetItemText(0, 4),
              SeriesRowTexts(series)[4]);
}

TEST_F(DynParamsCommandTest, CancelChangesNothing)
{
    Series& series = AddSeries();
    DynParamsSettings before;
    before.values = {"1.25"};
    series.SetDynParamsSettings(before);
    SelectRow(0);
    wxTEST_DIALOG(Command(MenuDynParamsSeries), AnswerDialog<DlgSetDynamicParams>(
                                                    [](DlgSetDynamicParams& dialog)
                                                    {
                                                        List(dialog).SetItemText(0, "5");
                                                        return wxID_CANCEL;
                                                    }));
    // The cell edit is dropped, and the algorithm stays -1.
    EXPECT_EQ(series.GetDynParamsSettings().values, before.values);
    EXPECT_EQ(series.GetDynParamsSettings().algorithm, -1);
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);

    point.ClearRequests();
    wxTEST_DIALOG(Command(MenuSetDynParams),
                  AnswerDialog<DlgSetDynamicParamsDevice>([](DlgSetDynamicParamsDevice&)
                                                          { return wxID_CANCEL; }));
    // Cancelling the device dialog writes nothing and caches no description.
    EXPECT_TRUE(point.Writes().empty());
    EXPECT_TRUE(CurrentTab().GetPointInfo().params.empty());
    ExpectNoExchangeLeft();
}

TEST_F(DynParamsCommandTest, DynParamsSeriesWithoutSelectionAsksForOneAndOpensNoPort)
{
    AddSeries();
    SelectRow(-1);
    point.ClearRequests();
    wxString message;
    wxTEST_DIALOG(Command(MenuDynParamsSeries), NoteMessage(&message));
    // With no row selected, the command reports and sends no request, so the port is never opened.
    EXPECT_EQ(message, "Need select item");
    EXPECT_TRUE(point.Requests().empty());
    EXPECT_EQ(frame->GetCurrentPanelSeries()->GetCurrentRow(), -1);
}

TEST_F(DynParamsCommandTest, PortThatDoesNotOpenIsReportedByEveryOperation)
{
    TempWorkingDirectory directory;
    // A path inside a fresh temporary directory, so the port cannot open.
    AppSettings.serialPort = directory.path() + "/no-such-port";
    Series& series = AddSeries();
    SelectRow(0);
    const wxString expected = ExchangeErrorText(delvo_nexil::SerialPortError);

    for (int command : {MenuDynParamsSeries, MenuSetDynParams})
    {
        wxString message;
        // Each command shows the exchange error text for a port that does not open.
        wxTEST_DIALOG(Command(command), NoteMessage(&message));
        EXPECT_EQ(message, expected) << command;
    }
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);
    EXPECT_TRUE(series.GetDynParamsSettings().values.empty());

    PointInfo info;
    bool found = true;
    wxString message;
    // GetPointInfo reports the error as a message and returns false.
    wxTEST_DIALOG(found = frame->GetPointInfo(CurrentTab(), info), NoteMessage(&message));
    EXPECT_FALSE(found);
    EXPECT_EQ(message, expected);

    // WriteDynParamsOpen reports the same failure by throwing instead of showing a message.
    try
    {
        frame->WriteDynParamsOpen(CurrentTab(), DynParamsSettings(), info);
        ADD_FAILURE() << "no exception";
    }
    catch (const delvo_nexil::Exception& error)
    {
        EXPECT_EQ(error.GetCode(), delvo_nexil::SerialPortError);
    }
    ExpectNoExchangeLeft();
}

TEST_F(DynParamsCommandTest, PointWhoseDescriptionCannotBeReadIsReported)
{
    // The point answers the parameter count with an unknown-variable error, so no description can
    // be read.
    point.SetFault(SimulatedPoint::ParameterCountVariable,
                   {kalvit_test::Fault::ErrorAnswer, kalvit_test::sim_wire::UnknownVariable});
    Series& series = AddSeries();
    SelectRow(0);
    // Both commands report that error, and no exchange is left behind.
    for (int command : {MenuDynParamsSeries, MenuSetDynParams})
    {
        wxString message;
        wxTEST_DIALOG(Command(command), NoteMessage(&message));
        EXPECT_EQ(message, ExchangeErrorText(delvo_nexil::UnknownVariable)) << command;
        ExpectNoExchangeLeft();
    }
    EXPECT_FALSE(frame->GetCurrentSeriesList()->modified);
    EXPECT_TRUE(series.GetDynParamsSettings().values.empty());
    EXPECT_TRUE(point.Writes().empty());
}

TEST_F(DynParamsCommandTest, FailedWriteKeepsTheTabsDescription)
{
    wxString message;
    wxTEST_DIALOG(Command(MenuSetDynParams),
                  AnswerDialog<DlgSetDynamicParamsDevice>(
                      [this](DlgSetDynamicParamsDevice& dialog)
                      {
                          // The description has been read; the second parameter's write fails.
                          point.SetFault(115, {kalvit_test::Fault::NoAnswer, 0});
                          List(dialog).SetItemText(0, "2.25");
                          dialog.TransferDataFromWindow();
                          return wxID_OK;
                      }),
                  NoteMessage(&message));
    EXPECT_EQ(message, ExchangeErrorText(delvo_nexil::NoAnswer));
    // What was written before the failure stays on the point.
    EXPECT_EQ(point.Get(113), SimValue::Float(2.25f));
    // A failed write caches nothing, so the tab's description stays empty.
    EXPECT_TRUE(CurrentTab().GetPointInfo().params.empty());
    ExpectNoExchangeLeft();
}

} // namespace
