/*
 * Builds the simulated point the tests use and reads it through the real serial protocol into a
 * `PointInfo` and its algorithm list. Also collects one column of a list control.
 */
#include "tests/dynparams/dynparamstest.h"

#include <wx/listctrl.h>

#include "device/exception.h"
#include "device/serialportnexilprotocol.h"

using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;

std::vector<SimValue> SampleParameterValues()
{
    // 0x08 << 8 | 0x7B: mantissa 123, exponent 2, the number 123 in its canonical packing.
    return {SimValue::Float(12.345f), SimValue::Byte(7), SimValue::LSingle(0x087B),
            SimValue::Address(10, 20, 30)};
}

void MakeParamPoint(SimulatedPoint& point, const std::vector<SimValue>& values)
{
    point.Set(27, SimValue::Text("Point-sim"));
    point.Set(17, SimValue::Text("Bq"));
    point.Set(18, SimValue::Text("Activity"));
    point.Set(21, SimValue::Byte(2));
    point.Set(28, SimValue::Byte(0));
    // The parameter count starts at 0 before `AddParameter` adds the given values one by one.
    point.Set(SimulatedPoint::ParameterCountVariable, SimValue::Byte(0));
    for (std::size_t i = 0; i < values.size(); ++i)
        point.AddParameter("Parameter " + std::to_string(i + 1), values[i]);
    const char* names[] = {"Integral", "Differential", "Window"};
    point.Set(22, SimValue::Byte(3));
    // Each algorithm takes five consecutive variables starting at 32, the first holding its name.
    for (int i = 0; i < 3; ++i)
    {
        point.Set(32 + 5 * i, SimValue::Text(names[i]));
        point.Set(33 + 5 * i, SimValue::Text(""));
        point.Set(34 + 5 * i, SimValue::Float(0));
        point.Set(35 + 5 * i, SimValue::Int32(0));
        point.Set(36 + 5 * i, SimValue::Byte(0));
    }
    point.SetStatusBits({});
}

void ReadPoint(SimulatedPoint& point, PointInfo& info, std::vector<AlgorithmInfo>& algorithms)
{
    delvo_nexil::SerialPortNexilProtocol link(point.DevicePath().c_str());
    // `ASSERT_TRUE` returns only from this helper. A caller that goes on after a failed open finds
    // `info` and `algorithms` unfilled.
    ASSERT_TRUE(link.IsOpen());
    const delvo_nexil::Address address{255, 255, 255};
    link.ReadPointInfo(address, info);
    link.ReadAlgorithmInfos(address, algorithms);
}

std::vector<wxString> ColumnTexts(const wxListCtrl& list, int column)
{
    std::vector<wxString> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}
