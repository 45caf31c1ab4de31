#include "app/panelseries.h"

void PanelSeries::RunSeries(Series&)
{
    // filled by the series run
}

bool PanelSeries::ReleaseMeasures(std::vector<Measure>&, Series&)
{
    // filled by the series run
    return false;
}

void PanelSeries::RollbackDynParams(delvo_nexil::SerialPortNexilProtocol&, Series&,
                                    const PointInfo&, int)
{
    // filled by the series run
}
