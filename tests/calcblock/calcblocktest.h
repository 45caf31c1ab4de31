#pragma once

// The frame that the calculation-block tests work in: a simulated point, three measured series
// and a headless engine of the frame's own, which the test watches.

#include "tests/windowtest/windowtest.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/listctrl.h>

#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/sim/simulatedpoint.h"
#include "tests/workbook/observedengine.h"
#include "tests/workbook/workbooktest.h"

// A frame over the simulated demo point (a float parameter 2.5 and a byte 3) whose current tab
// holds three series of quantity 3 with results, and whose calculation block runs on a headless
// engine of its own that the test watches.
class CalcBlockTest : public testing::Test
{
protected:
    explicit CalcBlockTest(const LibreOfficeOptions& options = HeadlessOptions())
    {
        kalvit_test::MakeDemoPoint(point, 2);
        AppSettings.serialPort = point.DevicePath();
        AppSettings.address = delvo_nexil::Address{255, 255, 255};
        AppSettings.pathXML = folder.File("");
        auto owned = std::make_unique<ObservedEngine>(options);
        engine = owned.get();
        frame = new MainFrame(std::move(owned));
        frame->Show();
        for (int i = 0; i < 3; ++i)
        {
            SeriesList& list = *frame->GetCurrentSeriesList();
            list.Add(MeasuredSeries(wxString::Format("Series %d", i + 1),
                                    {10.0f + i, 10.5f + i, 11.0f + i}, 10.0 + i, 1, 3));
            list.series.back()->SetNumber(i + 1);
            frame->GetCurrentPanelSeries()->AddRow(*list.series.back());
        }
        frame->GetCurrentSeriesList()->modified = false;
    }
    ~CalcBlockTest() override
    {
        if (wxTopLevelWindows.Find(frame))
            DestroyAndWait(frame);
    }

    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
    }

    void SelectRow(int row)
    {
        wxListCtrl* list = frame->GetCurrentPanelSeries()->GetList();
        for (int other = 0; other < list->GetItemCount(); ++other)
            list->SetItemState(other, other == row ? wxLIST_STATE_SELECTED : 0,
                               wxLIST_STATE_SELECTED);
    }

    Series& SeriesAt(int row) { return *frame->GetCurrentSeriesList()->series.at(row); }

    // Command 15 on the third series, choosing the workbook and declining the copy.
    void GiveTheThirdSeriesTheWorkbook()
    {
        SelectRow(2);
        wxTEST_DIALOG(Command(MenuCalcBlock), ExpectFileDialog(workbook), ExpectFileDialog(""));
    }

    // The operator's formulas: both new values from the old ones, and two display lines.
    void WriteFormulas()
    {
        const std::pair<const char*, const char*> cells[] = {
            {"J6", "=L6*2"}, {"J7", "=L7+1"}, {"N5", "2"},  {"M7", "Gain"},
            {"N7", "=J6"},   {"M8", "Mode"},  {"N8", "=J7"}};
        for (const auto& [cell, text] : cells)
            engine->real.SetCellTyped(cell, text);
    }

    static std::vector<std::uint8_t> WrittenValue(const kalvit_test::SimRequest& write)
    {
        return std::vector<std::uint8_t>(write.data.begin() + 1, write.data.end());
    }

    TempWorkingDirectory workingDirectory;
    TempFolder folder;
    const wxString workbook = folder.File("calc.xls");
    kalvit_test::SimulatedPoint point;
    // Owned by the frame's calculation block.
    ObservedEngine* engine = nullptr;
    MainFrame* frame = nullptr;
};