#include "app/mainframe.h"

void MainFrame::OnDynParamsSeries(wxCommandEvent&)
{
    // filled by the dynamic-parameter commands
}

void MainFrame::OnSetDynParams(wxCommandEvent&)
{
    // filled by the dynamic-parameter commands
}

void MainFrame::ReadDeviceDynParams(delvo_nexil::SerialPortNexilProtocol&, PointInfo&,
                                    std::vector<AlgorithmInfo>&)
{
    // filled by the dynamic-parameter commands
}

PointInfo MainFrame::ReadPointInfo(delvo_nexil::SerialPortNexilProtocol&)
{
    // filled by the dynamic-parameter commands
    return {};
}

bool MainFrame::GetPointInfo(PointInfo&)
{
    // filled by the dynamic-parameter commands
    return false;
}

void MainFrame::WriteDynParams(delvo_nexil::SerialPortNexilProtocol&, const DynParamsSettings&,
                               PointInfo&)
{
    // filled by the dynamic-parameter commands
}

void MainFrame::WriteDynParamsOpen(const DynParamsSettings&, PointInfo&)
{
    // filled by the dynamic-parameter commands
}
