#include "app/frame/panelseries.h"

#include <algorithm>
#include <cstdint>

#include <wx/display.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "app/dialogs/question.h"
#include "app/dialogs/wxreleaseprogress.h"
#include "app/frame/busynotice.h"
#include "app/frame/dataexchangeerror.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelstatus.h"
#include "app/frame/progressplacement.h"
#include "app/run/dynparamsrows.h"
#include "app/run/portname.h"
#include "app/run/progressscale.h"
#include "app/settings/appsettings.h"
#include "device/algorithminfo.h"
#include "device/exception.h"
#include "device/numbertext.h"
#include "device/serialportnexilprotocol.h"
#include "device/ticks.h"
#include "series/series.h"

namespace
{

constexpr int PauseAfterMeasureMs = 1000;

} // namespace

void PanelSeries::RunSeries(Series& series)
{
    WorkGuard::Hold busy(frame->GetWorkGuard());
    if (series.IsScaled() &&
        !AnsweredYes(_("Are you sure want run series again"), _("Confirmation"), true))
        return;

    std::vector<Measure> measures;
    try
    {
        if (ReleaseMeasures(measures, series))
            StoreMeasures(series, measures);
        else
        {
            panelStatus->Reset();
            panelMeasures->Clear();
            ShowRun(series);
        }
    }
    catch (const RollbackFailedAfterMeasures& failure)
    {
        // The point keeps the run's parameters: the operator learns it after seeing the measures.
        StoreMeasures(series, measures);
        ShowDataExchangeError(failure.error);
    }
    catch (const delvo_nexil::Exception& error)
    {
        // The measures received so far stay in the measures panel, but never reach the series.
        ShowDataExchangeError(error);
        panelStatus->Reset();
    }
}

void PanelSeries::StoreMeasures(Series& series, const std::vector<Measure>& measures)
{
    series.SetMeasures(measures);
    if (const int row = RowOf(series); row >= 0)
        list->SetItem(row, 2, series.TrueValueWithUnitText());
    ShowRun(series);
    panelStatus->Reset();
}

void PanelSeries::ShowRun(const Series& series)
{
    // The series' own row, wherever the operator may have moved the selection meanwhile.
    currentRow = RowOf(series);
    ShowRowMeasures(currentRow);
    SelectRow();
}

bool PanelSeries::ReleaseMeasures(std::vector<Measure>& measures, Series& series)
{
    delvo_nexil::SerialPortNexilProtocol protocol(ConfiguredPortName().c_str());
    PointInfo saved;
    int savedAlgorithm = -1;
    const DynParamsSettings settings = series.GetDynParamsSettings();
    try
    {
        if (!protocol.IsOpen())
            throw delvo_nexil::Exception("panelseries", 131, delvo_nexil::SerialPortError);
        const BusyNotice busy(settings.setParams ? _("Set dynamic parameters...")
                                                 : _("Reading dynamic parameters..."),
                              this);
        protocol.ReadPointInfo(AppSettings.address, saved);
        savedAlgorithm = saved.algorithm;
        PointInfo work = saved;
        if (settings.setParams)
        {
            ApplyDynParamValues(settings, work);
            protocol.WriteParams(AppSettings.address, work);
        }
        // The point's answer tells whether it offers the algorithm: one that it refuses fails
        // the preparation as any refused write does.
        if (settings.setAlgorithm)
            if (const auto number = AlgorithmNumber(settings.algorithm))
                protocol.WriteAlgorithm(AppSettings.address, *number);
        panelStatus->SetBitNames(work.statusBits);
    }
    catch (const delvo_nexil::Exception& error)
    {
        ShowDataExchangeError(error);
        return false;
    }

    const std::int32_t quantity = series.GetQuantity();
    releaser = std::make_unique<ReleaseSeriesOnTime>(AppSettings.address);
    releaser->SetSamplesPerMeasure(series.GetTime());
    const std::int32_t samplesPerMeasure = releaser->GetSamplesPerMeasure();

    // The rollback is the run's last step, after the last sample: the run hides the dialog
    // itself.
    const ProgressScale scale(static_cast<std::int64_t>(samplesPerMeasure) *
                              std::max<std::int32_t>(quantity, 0));
    const wxString title = _("Wait, while measures are being released...");
    wxProgressDialog dialog(title, FormatNumber(title, 1, quantity), scale.GetRange(), tab,
                            WxReleaseProgress::DialogStyle);
    PlaceProgressDialog(dialog);
    WorkGuard& work = frame->GetWorkGuard();
    WxReleaseProgress progress(dialog, scale, [&work] { return work.StopRequested(); });
    panelMeasures->Clear();

    std::vector<Measure> received;
    bool stopped = false;
    for (int i = 0; i < quantity; ++i)
    {
        progress.YieldToProgress();
        if (releaser->EndsOnStop(progress) ||
            !releaser->ReleaseMeasure(protocol, progress, i, *panelStatus))
        {
            stopped = true;
            break;
        }
        received.emplace_back(releaser->GetValue(), releaser->GetUnitText(),
                              releaser->GetCountingRate(), releaser->GetPulses());
        panelMeasures->AddMeasure(received.back(), i);
        // Cancel pressed after the measure completed is asked about now, like Cancel within it.
        if (!progress.Update(static_cast<std::int64_t>(i + 1) * samplesPerMeasure,
                             FormatNumber(_("Measure %d has been completed."), i + 1)) &&
            releaser->AskCancelQuestion(progress))
        {
            stopped = true;
            break;
        }
        delvo_nexil::SleepMs(PauseAfterMeasureMs);
    }
    // A stop that came with the last measure, or with the answer that ended the run, discards it
    // all the same.
    if (releaser->EndsOnStop(progress))
        stopped = true;

    const bool keep = !stopped || releaser->GetDecision() == ReleaseDecision::Keep;
    try
    {
        RollbackDynParams(protocol, series, saved, savedAlgorithm);
    }
    catch (const delvo_nexil::Exception& error)
    {
        if (!keep)
            throw;
        measures = std::move(received);
        throw RollbackFailedAfterMeasures{error};
    }

    dialog.Hide();
    if (!keep)
        return false;
    // Hidden, the dialog has enabled the frame again: pending events are handled, while the
    // operator's clicks and keys of the run's time are dropped, the run still holding the guard.
    if (!stopped)
        wxSafeYield(frame, true);
    measures = std::move(received);
    return true;
}

void PanelSeries::PlaceProgressDialog(wxWindow& dialog) const
{
    const int display = wxDisplay::GetFromWindow(tab);
    const wxRect workArea =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    dialog.Move(ProgressDialogPosition(dialog.GetSize(), tab->GetScreenRect(),
                                       panelStatus->GetScreenRect(), workArea));
}

void PanelSeries::RollbackDynParams(delvo_nexil::SerialPortNexilProtocol& protocol, Series& series,
                                    const PointInfo& saved, int savedAlgorithm)
{
    const DynParamsSettings settings = series.GetDynParamsSettings();
    if (settings.setParams && settings.rollbackParams)
    {
        const BusyNotice busy(_("Rollback dynamic parameters..."), this);
        protocol.WriteParams(AppSettings.address, saved);
    }
    if (settings.setAlgorithm && settings.rollbackAlgorithm && savedAlgorithm != -1)
        protocol.WriteAlgorithm(AppSettings.address, static_cast<std::uint8_t>(savedAlgorithm));
    frame->StoreTabPointInfo(*tab, saved);
}
