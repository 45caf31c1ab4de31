/*
 * Each command here opens its own serial link on the configured port, reads the point's parameters
 * and its algorithm list at AppSettings.address under a busy notice, shows a dialog and writes
 * back what was accepted. OnDynParamsSeries stores the accepted settings in the selected series.
 * OnSetDynParams writes them to the device over the same link that was used for the reading. After
 * each write the point is kept in the tab through StoreTabPointInfo, and GetPointInfo reads the
 * device only when that stored point has no parameters. Every device exception is caught at the
 * command level and shown through ShowDataExchangeError.
 */
#include "app/frame/mainframe.h"

#include <memory>

#include <wx/msgdlg.h>

#include "app/dialogs/dlgsetdynamicparams.h"
#include "app/dialogs/dlgsetdynamicparamsdevice.h"
#include "app/frame/busynotice.h"
#include "app/frame/dataexchangeerror.h"
#include "app/frame/mainpanel.h"
#include "app/frame/panelseries.h"
#include "app/run/dynparamsrows.h"
#include "app/run/portname.h"
#include "app/settings/appsettings.h"
#include "device/algorithminfo.h"
#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "series/series.h"
#include "series/serieslist.h"

using delvo_nexil::SerialPortNexilProtocol;

namespace
{

// The link of one device command on the configured port; it is closed
// when the object goes. Raises "Serial port error" when the port does not open.
std::unique_ptr<SerialPortNexilProtocol> OpenLink()
{
    // The link is built from the configured port name and checked at once, so callers never
    // receive a link that is not open.
    auto link = std::make_unique<SerialPortNexilProtocol>(ConfiguredPortName().c_str());
    if (!link->IsOpen())
        DELVO_NEXIL_THROW(delvo_nexil::SerialPortError);
    return link;
}

// While the point is read or written: a notice over the frame naming the step, and every other
// top-level window disabled; the frame itself stays enabled.
class BusyExchange : public BusyNotice
{
public:
    BusyExchange(wxWindow* frame, const wxString& step) : BusyNotice(step, frame, frame) {}
};

} // namespace

void MainFrame::OnDynParamsSeries(wxCommandEvent&)
{
    WorkGuard::Hold busy(work);
    Series* series = TakeSelectedSeries().series;
    if (!series)
        return;
    try
    {
        // The link lives until the end of the try block, so the port stays open while the modal
        // dialog is shown and is then used again for the write.
        const auto link = OpenLink();
        PointInfo info;
        std::vector<AlgorithmInfo> algorithms;
        // Both the point and the algorithm list are read before the dialog opens, because the
        // dialog is built from them.
        ReadDeviceDynParams(*link, info, algorithms);
        DlgSetDynamicParams dialog(this, info, series->GetDynParamsSettings(), algorithms);
        if (dialog.ShowModal() == wxID_OK)
        {
            // The list is marked changed and the row redrawn only on OK; a cancelled dialog leaves
            // the series untouched.
            currentSeriesList->modified = true;
            series->SetDynParamsSettings(dialog.GetSettings());
            currentPanelSeries->UpdateRow(*series);
        }
    }
    catch (const delvo_nexil::Exception& error)
    {
        // This catches any device exception from opening the link or reading from it.
        ShowDataExchangeError(error);
    }
}

void MainFrame::OnSetDynParams(wxCommandEvent&)
{
    // The tab is taken before the work is held and may be null; WriteDynParams then writes to the
    // device without storing the point in any tab.
    MainPanel* tab = CurrentTabPanel();
    WorkGuard::Hold busy(work);
    try
    {
        const auto link = OpenLink();
        PointInfo info;
        std::vector<AlgorithmInfo> algorithms;
        ReadDeviceDynParams(*link, info, algorithms);
        // This dialog's settings go to the device, not into a series.
        DlgSetDynamicParamsDevice dialog(this, info, algorithms);
        if (dialog.ShowModal() == wxID_OK)
            WriteDynParams(tab, *link, dialog.GetSettings(), info);
    }
    catch (const delvo_nexil::Exception& error)
    {
        ShowDataExchangeError(error);
    }
}

void MainFrame::ReadDeviceDynParams(SerialPortNexilProtocol& link, PointInfo& info,
                                    std::vector<AlgorithmInfo>& algorithms)
{
    // The notice stays for both reads and goes when the method returns or throws. If the point
    // read throws, the algorithms are not read.
    BusyExchange busy(this, _("Reading dynamic parameters..."));
    link.ReadPointInfo(AppSettings.address, info);
    link.ReadAlgorithmInfos(AppSettings.address, algorithms);
}

PointInfo MainFrame::ReadPointInfo(SerialPortNexilProtocol& link)
{
    PointInfo info;
    BusyExchange busy(this, _("Reading dynamic parameters..."));
    link.ReadPointInfo(AppSettings.address, info);
    return info;
}

bool MainFrame::GetPointInfo(const MainPanel& tab, PointInfo& info)
{
    // The tab's stored point is used when its parameters are not empty; only an empty one makes
    // this read the device.
    info = GetTabPointInfo(tab);
    if (!info.params.empty())
        return true;
    try
    {
        // The temporary link is closed as soon as this statement completes.
        info = ReadPointInfo(*OpenLink());
        return true;
    }
    catch (const delvo_nexil::Exception& error)
    {
        ShowDataExchangeError(error);
        // Returning false tells the caller that info is not the device's point; it then holds the
        // tab's empty one.
        return false;
    }
}

void MainFrame::WriteDynParams(MainPanel* tab, SerialPortNexilProtocol& link,
                               const DynParamsSettings& settings, PointInfo& info)
{
    BusyExchange busy(this, _("Set dynamic parameters..."));
    // The settings are merged into info before the write, so the caller's info holds the values
    // that were written.
    ApplyDynParamValues(settings, info);
    link.WriteParams(AppSettings.address, info);
    // The dialog chose the algorithm from the point's own list; a block's settings name none.
    if (const auto number = AlgorithmNumber(settings.algorithm))
        link.WriteAlgorithm(AppSettings.address, *number);
    // Tab is null when OnSetDynParams had no current tab; the point is then written but not
    // stored.
    if (tab)
        StoreTabPointInfo(*tab, info);
}

void MainFrame::WriteDynParamsOpen(MainPanel& tab, const DynParamsSettings& settings,
                                   PointInfo& info)
{
    // A link is opened only for this write. Exceptions pass to the caller.
    WriteDynParams(&tab, *OpenLink(), settings, info);
}
