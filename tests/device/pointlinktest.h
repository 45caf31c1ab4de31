#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "tests/sim/simulatedpoint.h"

// A protocol object on the slave side of a simulated point's pseudo-terminal.
class PointLinkTest : public testing::Test
{
protected:
    using Fault = kalvit_test::Fault;
    using FaultSpec = kalvit_test::FaultSpec;
    using SimValue = kalvit_test::SimValue;

    // The simulated point answers from 1.2.3.
    const delvo_nexil::Address pointAddress{1, 2, 3};
    kalvit_test::SimulatedPoint point;
    delvo_nexil::SerialPortNexilProtocol link{point.DevicePath().c_str()};

    void SetUp() override { ASSERT_TRUE(link.IsOpen()); }

    // Command, type and variable (-1 without data) of every request so far.
    std::vector<std::tuple<int, int, int>> RequestKinds() const
    {
        std::vector<std::tuple<int, int, int>> kinds;
        for (const kalvit_test::SimRequest& request : point.Requests())
            kinds.emplace_back(request.command, request.type, request.variable);
        return kinds;
    }

    std::vector<std::uint8_t> LastRequestData() const
    {
        const auto requests = point.Requests();
        return requests.empty() ? std::vector<std::uint8_t>() : requests.back().data;
    }
};

// The code of the exception that action raises; 0, which nothing raises, when it raises none.
template <typename Action> std::uint32_t CodeOf(Action action)
{
    try
    {
        action();
    }
    catch (const delvo_nexil::Exception& e)
    {
        return e.GetCode();
    }
    return 0;
}

// Request kinds, as RequestKinds gives them.
constexpr int IdentifyCommand = 4;
constexpr int ReadCommand = 6;
constexpr int WriteCommand = 8;
