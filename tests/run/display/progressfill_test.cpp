#include "tests/run/runwindow.h"

#include <mutex>
#include <vector>

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>

#include "app/frame/menucommandid.h"
#include "series/dynparamssettings.h"
#include "series/series.h"
#include "series/serieslist.h"
#include "tests/frame/display/screenpixels.h"

namespace
{

using kalvit_test::SimRequest;
using kalvit_test::demo::AlgorithmVariable;

// The middle row of a gauge's area, within its ends.
std::vector<unsigned long> MiddleRow(const wxRect& area)
{
    const int margin = area.width / 20 + 2;
    return ScreenAreaPixels(
        wxRect(area.x + margin, area.y + area.height / 2, area.width - 2 * margin, 1));
}

wxGauge* GaugeOf(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren())
        if (auto* gauge = dynamic_cast<wxGauge*>(child))
            return gauge;
    return nullptr;
}

// A run of the demo point, which serves a sample every 20 ms, over a series that sets and rolls
// back its algorithm: the rollback's write comes after the pause that follows the last measure,
// with nothing drawn in between. The screen is read there, while the run waits for the answer.
class ProgressFillTest : public RunWindowTest
{
protected:
    ProgressFillTest()
    {
        point.StartMeasure(
            [](std::uint32_t counter) {
                return kalvit_test::SimMeasureSample{100.0f + counter % 7, 1.0f};
            },
            std::chrono::milliseconds(20));
        MeasureColours();
    }

    // The colour of a full bar and that of an empty one, as this display's theme draws them.
    void MeasureColours()
    {
        auto* window = new wxFrame(nullptr, wxID_ANY, "Colours");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* full = new wxGauge(window, wxID_ANY, 10);
        auto* empty = new wxGauge(window, wxID_ANY, 10);
        full->SetValue(10);
        sizer->Add(full, 0, wxEXPAND | wxALL, 10);
        sizer->Add(empty, 0, wxEXPAND | wxALL, 10);
        window->SetSizerAndFit(sizer);
        window->Show();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            wxYield();
            const std::vector<unsigned long> fullRow = MiddleRow(full->GetScreenRect());
            const std::vector<unsigned long> emptyRow = MiddleRow(empty->GetScreenRect());
            if (!fullRow.empty() && !emptyRow.empty() && fullRow.front() != emptyRow.front())
            {
                fullColour = fullRow.front();
                emptyColour = emptyRow.front();
                break;
            }
            wxMilliSleep(10);
        }
        DestroyAndWait(window);
    }

    // The bar's middle row as the screen shows it while the rollback waits for its answer.
    std::vector<unsigned long> BarAtTheRollback(int quantity)
    {
        Series& series = AddSeries("Run", 100, quantity, 1);
        DynParamsSettings settings;
        settings.setAlgorithm = settings.rollbackAlgorithm = true;
        settings.algorithm = 0;
        series.SetDynParamsSettings(settings);

        std::mutex mutex;
        wxRect gauge;
        std::vector<unsigned long> row;
        int algorithmWrites = 0;
        DuringRun findGauge(
            [&]
            {
                wxProgressDialog* dialog = ShownProgressDialog();
                wxGauge* found = dialog ? GaugeOf(*dialog) : nullptr;
                if (!found)
                    return false;
                const std::lock_guard<std::mutex> lock(mutex);
                gauge = found->GetScreenRect();
                return true;
            });
        point.SetRequestObserver(
            [&](const SimRequest& request)
            {
                if (request.command != kalvit_test::sim_wire::Write ||
                    request.variable != AlgorithmVariable || ++algorithmWrites != 2)
                    return;
                const std::lock_guard<std::mutex> lock(mutex);
                row = MiddleRow(gauge);
            });
        SelectRow(static_cast<int>(CurrentList().series.size()) - 1);
        Command(MenuRunSeries);
        point.SetRequestObserver({});
        EXPECT_EQ(series.GetMeasureCount(), quantity);
        return row;
    }

    unsigned long fullColour = 0;
    unsigned long emptyColour = 0;
};

TEST_F(ProgressFillTest, TheBarIsFullOnTheScreenAfterTheLastMeasure)
{
    ASSERT_NE(fullColour, emptyColour) << "the gauges' colours were not seen";
    for (int quantity : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << quantity << " x 1");
        const std::vector<unsigned long> row = BarAtTheRollback(quantity);
        ASSERT_FALSE(row.empty()) << "the bar was not read at the rollback";
        std::size_t full = 0;
        for (unsigned long pixel : row)
            full += pixel == fullColour;
        EXPECT_EQ(full, row.size())
            << std::hex << "full " << fullColour << ", empty " << emptyColour << ", first "
            << row.front() << ", last " << row.back();
    }
}

} // namespace
