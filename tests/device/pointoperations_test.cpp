/*
 * Covers the remaining link operations against the simulated point: reading algorithm
 * descriptions, measure samples and the status word, and writing the algorithm number and
 * parameters. Each test arranges answers on the point and calls one SerialPortNexilProtocol
 * method. It then checks the results and the requests that RequestKinds records. Failures are
 * checked through CodeOf, which returns the code of the thrown Exception, or 0 if nothing was
 * thrown.
 */
#include "tests/device/pointlinktest.h"

#include <tuple>

using namespace delvo_nexil;
using Bytes = std::vector<std::uint8_t>;
using kalvit_test::Fault;
using kalvit_test::SimValue;

namespace
{

// Variable 22 holds the count, and algorithm i uses the five variables from 32+5i: two texts, a
// float, an int32 and a byte.
void SetAlgorithms(kalvit_test::SimulatedPoint& point, int count)
{
    point.Set(22, SimValue::Byte(static_cast<std::uint8_t>(count)));
    for (int i = 0; i < count; ++i)
    {
        point.Set(32 + 5 * i, SimValue::Text("Algorithm " + std::to_string(i + 1)));
        point.Set(33 + 5 * i, SimValue::Text("Second " + std::to_string(i + 1)));
        point.Set(34 + 5 * i, SimValue::Float(0.5f * (i + 1)));
        point.Set(35 + 5 * i, SimValue::Int32(-100 * (i + 1)));
        point.Set(36 + 5 * i, SimValue::Byte(static_cast<std::uint8_t>(10 + i)));
    }
}

TEST_F(PointLinkTest, NoAlgorithmsTakeOneRequest)
{
    SetAlgorithms(point, 0);
    // The vector starts with two entries, so the test also shows that a count of 0 empties it.
    std::vector<AlgorithmInfo> algorithms(2);
    link.ReadAlgorithmInfos(pointAddress, algorithms);
    EXPECT_TRUE(algorithms.empty());
    // With no algorithms, the count read is the only request.
    EXPECT_EQ(RequestKinds(), (std::vector<std::tuple<int, int, int>>{{ReadCommand, 1, 22}}));
}

TEST_F(PointLinkTest, ThreeAlgorithmsAreReadFiveVariablesEach)
{
    SetAlgorithms(point, 3);
    std::vector<AlgorithmInfo> algorithms;
    link.ReadAlgorithmInfos(pointAddress, algorithms);
    ASSERT_EQ(algorithms.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(algorithms[i].index, i);
        EXPECT_EQ(algorithms[i].name, wxString::Format("Algorithm %d", i + 1));
        EXPECT_EQ(algorithms[i].text2, wxString::Format("Second %d", i + 1));
        EXPECT_EQ(algorithms[i].floatValue, 0.5f * (i + 1));
        EXPECT_EQ(algorithms[i].intValue, -100 * (i + 1));
        EXPECT_EQ(algorithms[i].byteValue, 10 + i);
    }
    // The request types follow the five answer types in order; no algorithm skips or reorders a
    // variable.
    std::vector<std::tuple<int, int, int>> expected{{ReadCommand, 1, 22}};
    for (int i = 0; i < 3; ++i)
        for (const auto& [offset, type] : {std::pair{0, 29}, {1, 29}, {2, 25}, {3, 11}, {4, 1}})
            expected.emplace_back(ReadCommand, type, 32 + 5 * i + offset);
    EXPECT_EQ(RequestKinds(), expected);
}

TEST_F(PointLinkTest, AFailedAlgorithmReadKeepsTheAlgorithmsBeforeIt)
{
    SetAlgorithms(point, 3);
    // Variable 38 is 32+5*1+1, the second text of the second algorithm.
    point.SetFault(38, {Fault::ErrorAnswer, 4});
    std::vector<AlgorithmInfo> algorithms;
    EXPECT_EQ(CodeOf([&] { link.ReadAlgorithmInfos(pointAddress, algorithms); }), 4u);
    // The algorithms read before the failure stay in the vector; the failing one is not added.
    ASSERT_EQ(algorithms.size(), 1u);
    EXPECT_EQ(algorithms[0].name, "Algorithm 1");

    AlgorithmInfo algorithm;
    // Read on its own, algorithm 1 is filled field by field, so its name is set before the failure
    // at text2, which stays empty.
    EXPECT_EQ(CodeOf([&] { link.ReadAlgorithmInfo(pointAddress, 1, algorithm); }), 4u);
    EXPECT_EQ(algorithm.name, "Algorithm 2");
    EXPECT_EQ(algorithm.text2, "");
}

TEST_F(PointLinkTest, AlgorithmVariablesWrapAtAByte)
{
    point.Set(252, SimValue::Text("Last"));
    point.Set(253, SimValue::Text("Second"));
    point.Set(254, SimValue::Float(1.5f));
    point.Set(255, SimValue::Int32(7));
    point.Set(0, SimValue::Byte(9));
    AlgorithmInfo algorithm;
    // Algorithm 44 starts at 32+5*44 = 252 and runs to 255. Its fifth variable wraps to 0 because
    // variable numbers are single bytes.
    link.ReadAlgorithmInfo(pointAddress, 44, algorithm);
    EXPECT_EQ(algorithm.name, "Last");
    EXPECT_EQ(algorithm.byteValue, 9);
    EXPECT_EQ(std::get<2>(RequestKinds().back()), 0);
}

struct MeasureCase
{
    Bytes sample;
    float value;
    float pulses;
    std::uint32_t counter;
};

TEST_F(PointLinkTest, MeasureSamplesAreTwoFloatsAndACounter)
{
    // Each sample is read as value, pulses and counter, four bytes each in that order. The counter
    // is low byte first, as the second case shows with 04 03 02 01 giving 0x01020304.
    const MeasureCase cases[] = {
        {{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0x41, 0x05, 0x00, 0x00, 0x00}, 1.0f, 10.0f, 5},
        {{0x00, 0x00, 0xC0, 0xBF, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01},
         -1.5f,
         0.0f,
         0x01020304},
        // Longer samples are cut to their twelve bytes.
        {{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0x41, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF},
         1.0f,
         10.0f,
         5},
    };
    for (const MeasureCase& c : cases)
    {
        point.Set(9, SimValue::Bytes(1, c.sample));
        float value = -1, pulses = -1;
        std::uint32_t counter = 99;
        link.ReadMeasure(pointAddress, value, pulses, counter);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(pulses, c.pulses);
        EXPECT_EQ(counter, c.counter);
    }
    // Samples come from variable 9 with request type 1.
    EXPECT_EQ(RequestKinds().back(), std::make_tuple(ReadCommand, 1, 9));
}

struct ShortAnswerCase
{
    int variable;
    SimValue answer;
    Fault fault;
};

TEST_F(PointLinkTest, ShortStatusWordsAndMeasuresAreRefusedAndChangeNothing)
{
    const Bytes sample{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0x41, 0x05, 0x00, 0x00, 0x00};
    // The status word is refused when it comes with type 5 but one byte, with a word but no data
    // block, or as one byte of type 1. A measure is refused with 5, 11 or 0 bytes, or with no data
    // block.
    const ShortAnswerCase cases[] = {
        {24, SimValue::Bytes(5, {0x34}), Fault::None},
        {24, SimValue::Word(0x1234), Fault::NoDataBlock},
        {24, SimValue::Bytes(1, {0x34}), Fault::None},
        {9, SimValue::Bytes(1, Bytes(sample.begin(), sample.begin() + 5)), Fault::None},
        {9, SimValue::Bytes(1, Bytes(sample.begin(), sample.end() - 1)), Fault::None},
        {9, SimValue::Bytes(1, {}), Fault::None},
        {9, SimValue::Bytes(1, sample), Fault::NoDataBlock},
    };
    for (const ShortAnswerCase& c : cases)
    {
        point.Set(c.variable, c.answer);
        if (c.fault != Fault::None)
            point.FailNextRequest({c.fault, 0});
        std::uint16_t status = 0xBEEF;
        float value = -1, pulses = -1;
        std::uint32_t counter = 99;
        const auto read = [&]
        {
            if (c.variable == 24)
                link.ReadStatusWord(pointAddress, status);
            else
                link.ReadMeasure(pointAddress, value, pulses, counter);
        };
        // Every case throws UnsupportedDataFormat and leaves the outputs at their sentinels, so
        // nothing is written before the answer is checked.
        EXPECT_EQ(CodeOf(read), UnsupportedDataFormat)
            << c.variable << " with " << c.answer.bytes.size() << " bytes";
        EXPECT_EQ(status, 0xBEEF);
        EXPECT_EQ(value, -1);
        EXPECT_EQ(pulses, -1);
        EXPECT_EQ(counter, 99u);
    }
}

TEST_F(PointLinkTest, SimulatedMeasureCountsItsSamples)
{
    point.StartMeasure(kalvit_test::MeasureSequence({{2.0f, 20.0f}, {3.0f, 30.0f}}),
                       std::chrono::milliseconds(0));
    float value = 0, pulses = 0;
    std::uint32_t counter = 0;
    link.ReadMeasure(pointAddress, value, pulses, counter);
    const std::uint32_t first = counter;
    // Only the step between two reads is checked, not the counter's starting value.
    point.AdvanceMeasure();
    link.ReadMeasure(pointAddress, value, pulses, counter);
    EXPECT_EQ(counter, first + 1);
}

TEST_F(PointLinkTest, StatusWordIsReadAsAWord)
{
    point.Set(24, SimValue::Word(0x4002));
    std::uint16_t status = 0;
    link.ReadStatusWord(pointAddress, status);
    EXPECT_EQ(status, 0x4002);
    // The status word is requested with type 5 from variable 24.
    EXPECT_EQ(RequestKinds().back(), std::make_tuple(ReadCommand, 5, 24));
    point.SetFault(24, {Fault::ErrorAnswer, 5});
    // The error answer's code 5 is thrown as it is, and the status read earlier is kept.
    EXPECT_EQ(CodeOf([&] { link.ReadStatusWord(pointAddress, status); }), 5u);
    EXPECT_EQ(status, 0x4002);
}

TEST_F(PointLinkTest, WriteAlgorithmWritesItsNumberAsAByte)
{
    point.Set(21, SimValue::Byte(1));
    link.WriteAlgorithm(pointAddress, 2);
    EXPECT_EQ(RequestKinds().back(), std::make_tuple(WriteCommand, 1, 21));
    // The data is the variable number 21 followed by the algorithm number.
    EXPECT_EQ(LastRequestData(), (Bytes{21, 2}));
    point.SetFault(21, {Fault::NoAnswer, 0});
    // A point that does not answer gives 0xF00.
    EXPECT_EQ(CodeOf([&] { link.WriteAlgorithm(pointAddress, 3); }), 0xF00u);
}

TEST_F(PointLinkTest, WriteParamsWritesEachParameterUnderItsOwnVariable)
{
    for (int variable = 100; variable <= 105; ++variable)
        point.Set(variable, SimValue::Byte(0));
    PointInfo info;
    info.params = {
        PointParam(100, TypeFloat, "float", 2.5f),
        PointParam(101, TypeByteParam, "byte", std::uint8_t(7)),
        PointParam(102, TypeByte, "plain byte", std::uint8_t(8)),
        PointParam(103, TypeLSingle, "packed", LSingle{0x12340805}),
        PointParam(104, TypeAddress, "address", Address{4, 5, 6}),
        PointParam(105, TypeText, "text", wxString("ab")),
    };
    link.WriteParams(pointAddress, info);
    // Each kind is written with its own request type. Both byte kinds use type 1, and the text
    // goes out as type 29.
    const std::vector<std::tuple<int, int, int>> kinds{
        {WriteCommand, 25, 100}, {WriteCommand, 1, 101},  {WriteCommand, 1, 102},
        {WriteCommand, 13, 103}, {WriteCommand, 33, 104}, {WriteCommand, 29, 105}};
    EXPECT_EQ(RequestKinds(), kinds);
    EXPECT_EQ(point.Get(100), SimValue::Float(2.5f));
    EXPECT_EQ(point.Get(101), SimValue::Byte(7));
    // The packed single 0x12340805 goes out low byte first: 05 08 34 12.
    EXPECT_EQ(point.Get(103), SimValue::Bytes(13, {0x05, 0x08, 0x34, 0x12}));
    EXPECT_EQ(point.Get(104), SimValue::Address(4, 5, 6));
    EXPECT_EQ(point.Get(105), SimValue::Text("ab"));
}

TEST_F(PointLinkTest, WriteParamsStopsAtTheFirstTypeWithoutAWriteForm)
{
    // None of these types has a write form. Each one throws 0xF04 'Unsupported data type' after
    // the parameters before it were written, and the parameter after it is never sent.
    for (const std::uint32_t unwritable : {5u, 11u, 31u, 0u, 99u})
    {
        // Cleared for each type, so the request list holds only this round's writes.
        point.ClearRequests();
        point.Set(100, SimValue::Float(0));
        point.Set(101, SimValue::Byte(0));
        PointInfo info;
        info.params = {
            PointParam(100, TypeFloat, "first", 1.5f),
            PointParam(101, TypeByteParam, "second", std::uint8_t(4)),
            PointParam(102, unwritable, "third", std::uint16_t(1)),
            PointParam(103, TypeFloat, "fourth", 3.0f),
        };
        try
        {
            link.WriteParams(pointAddress, info);
            ADD_FAILURE() << "type " << unwritable << " was written";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.GetCode(), 0xF04u);
            EXPECT_EQ(e.GetMessage(), "Unsupported data type");
        }
        EXPECT_EQ(RequestKinds(), (std::vector<std::tuple<int, int, int>>{{WriteCommand, 25, 100},
                                                                          {WriteCommand, 1, 101}}));
        EXPECT_EQ(point.Get(100), SimValue::Float(1.5f));
    }
}

TEST_F(PointLinkTest, WriteParamsStopsAtTheFirstFailedWrite)
{
    // Variable 101 is the one left unset on the point. Its write throws 4, so the write to 102 is
    // never sent and 102 keeps 0.
    point.Set(100, SimValue::Float(0));
    point.Set(102, SimValue::Float(0));
    PointInfo info;
    info.params = {PointParam(100, TypeFloat, "a", 1.0f), PointParam(101, TypeFloat, "b", 2.0f),
                   PointParam(102, TypeFloat, "c", 3.0f)};
    EXPECT_EQ(CodeOf([&] { link.WriteParams(pointAddress, info); }), 4u);
    EXPECT_EQ(point.Requests().size(), 2u);
    EXPECT_EQ(point.Get(100), SimValue::Float(1.0f));
    EXPECT_EQ(point.Get(102), SimValue::Float(0));
}

} // namespace
