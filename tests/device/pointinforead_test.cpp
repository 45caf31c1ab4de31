/*
 * Drives ReadPointInfo and WriteParams of SerialPortNexilProtocol against a SimulatedPoint that
 * Describe fills with an answer for each description variable, four parameters and three status
 * bits. Summary turns a record into text so that whole records compare with a readable difference,
 * and Described builds the record that Describe should produce. Parameterised suites change one
 * variable at a time. Optional items that fail or answer oddly take a default and the read goes
 * on. Mandatory items end the read with the point's error code, and parameter answers of the wrong
 * type or too short end it with code 2.
 */
#include "tests/device/pointlinktest.h"

#include <functional>
#include <sstream>
#include <string>
#include <variant>

using namespace delvo_nexil;
using Bytes = std::vector<std::uint8_t>;
using kalvit_test::Fault;
using kalvit_test::FaultSpec;
using kalvit_test::SimValue;
using kalvit_test::StatusBitStep;

namespace
{

// Each parameter's value in its own answer type. The write-back tests compare both the request
// type and the raw bytes the point receives with these.
const SimValue parameterValues[] = {SimValue::Float(2.5f), SimValue::Byte(3),
                                    SimValue::LSingle(0xABCD0805), SimValue::Address(10, 20, 30)};

// The point is given the values of the four parameters at 113, 115, 117 and 119 and their names at
// 112, 114, 116 and 118, as the expected request list shows. Variable 23, read just before the
// parameters, is left to AddParameter; setting it to 0 leaves the record with no parameters.
void Describe(kalvit_test::SimulatedPoint& point)
{
    point.Set(27, SimValue::Text("Type 7"));
    point.Set(30, SimValue::Text("2.01"));
    point.Set(12, SimValue::Raw8({1, 2, 3, 4, 5, 6, 7, 8}));
    point.Set(13, SimValue::Raw8({11, 12, 13, 14, 15, 16, 17, 18}));
    point.Set(31, SimValue::Raw8({21, 22, 23, 24, 25, 26, 27, 28}));
    point.Set(14, SimValue::Byte(0x42));
    // The two answer bytes become word6 0x1234, low byte first.
    point.Set(6, SimValue::Bytes(1, {0x34, 0x12}));
    // Five bytes give words7 only the two whole words 1 and 2; the odd trailing byte is dropped.
    point.Set(7, SimValue::Bytes(1, {1, 0, 2, 0, 3}));
    point.Set(11, SimValue::Text("eleven"));
    point.Set(17, SimValue::Text("Bq"));
    point.Set(18, SimValue::Text("Activity"));
    // Variable 21 becomes algorithm and variable 28 becomes byte28.
    point.Set(21, SimValue::Byte(2));
    point.Set(28, SimValue::Byte(5));
    const char* names[] = {"Gain", "Mode", "Window", "Relay"};
    for (int i = 0; i < 4; ++i)
        point.AddParameter(names[i], parameterValues[i]);
    // Described expects Cold with severity 1, so the severity -1 sent here is not kept as sent.
    point.SetStatusBits({{"Hot", 2}, {"Cold", -1}, {"Idle", 0}});
}

// Every field of the record as text, so that two records compare with a readable difference.
std::string Summary(const PointInfo& info)
{
    std::ostringstream out;
    // The bytes are printed as ints because a uint8_t would stream as a character.
    const auto bytes = [&](const char* name, const std::uint8_t* raw)
    {
        out << name << "=";
        for (int i = 0; i < 8; ++i)
            out << int(raw[i]) << " ";
        out << "\n";
    };
    out << "algorithm=" << info.algorithm << "\ntext27=" << info.text27
        << "\nunitText=" << info.unitText << "\ntext18=" << info.text18
        << "\nversion=" << info.version << "\nbyte28=" << int(info.byte28)
        << "\naddress=" << int(info.address.a) << "." << int(info.address.b) << "."
        << int(info.address.c) << "\n";
    bytes("raw12", info.raw12);
    bytes("raw13", info.raw13);
    bytes("raw31", info.raw31);
    out << "byte14=" << int(info.byte14) << "\ntext11=" << info.text11 << "\nword6=" << info.word6
        << "\nwords7=";
    for (const std::uint16_t word : info.words7)
        out << word << " ";
    out << "\n";
    for (const PointParam& param : info.params)
        out << "param " << int(param.GetNumber()) << " type " << param.GetType() << " "
            << param.GetName() << "=" << param.ValueToFullString() << "\n";
    out << "bits=" << info.statusBits.GetBitCount() << "\n";
    // All bits from 1 to 24 are listed whatever GetBitCount says, since a table can hold texts
    // beyond its count (see TwentyBitsAreAllKeptAndSixteenCounted).
    for (int bit = 1; bit <= 24; ++bit)
        if (!info.statusBits.GetText(bit).empty())
            out << "bit " << bit << " " << info.statusBits.GetText(bit) << " severity "
                << info.statusBits.GetStyle(bit).GetSeverity() << "\n";
    return out.str();
}

class PointInfoRead : public PointLinkTest
{
protected:
    // The base SetUp runs first, so the link is checked to be open before Describe arranges the
    // answers.
    void SetUp() override
    {
        PointLinkTest::SetUp();
        Describe(point);
    }

    // The record of the point as Describe made it.
    static PointInfo Described()
    {
        PointInfo info;
        // The address is the point's own, 1.2.3, taken from the identify answer. The algorithm 2
        // comes from variable 21.
        info.algorithm = 2;
        info.text27 = "Type 7";
        info.unitText = "Bq";
        info.text18 = "Activity";
        info.SetVersion("2.01");
        info.byte28 = 5;
        info.address = Address{1, 2, 3};
        for (int i = 0; i < 8; ++i)
        {
            info.raw12[i] = static_cast<std::uint8_t>(1 + i);
            info.raw13[i] = static_cast<std::uint8_t>(11 + i);
            info.raw31[i] = static_cast<std::uint8_t>(21 + i);
        }
        info.byte14 = 0x42;
        info.text11 = "eleven";
        info.word6 = 0x1234;
        info.words7 = {1, 2};
        // Each parameter keeps the number of its value variable; its name comes from the even
        // variable just before it.
        info.params = {PointParam(113, TypeFloat, "Gain", 2.5f),
                       PointParam(115, TypeByteParam, "Mode", std::uint8_t(3)),
                       PointParam(117, TypeLSingle, "Window", LSingle{0xABCD0805}),
                       PointParam(119, TypeAddress, "Relay", Address{10, 20, 30})};
        // Bits are numbered from 1 in the order in which the point lists them.
        info.statusBits = StatusBits({{1, StatusBitInfo("Hot", 2)},
                                      {2, StatusBitInfo("Cold", 1)},
                                      {3, StatusBitInfo("Idle", 0)}});
        return info;
    }
};

TEST_F(PointInfoRead, ReadsTheWholeDescriptionInItsOrder)
{
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    EXPECT_EQ(Summary(info), Summary(Described()));

    // Identify goes first and carries no data, so its type is 0 and its variable -1.
    std::vector<std::tuple<int, int, int>> expected{{IdentifyCommand, 0, -1}};
    // Then the fixed description items, each with the request type paired with it here. Variable
    // 23 comes last, just before the parameters.
    for (const auto& [variable, type] : {std::pair{27, 29},
                                         {30, 29},
                                         {12, 31},
                                         {13, 31},
                                         {31, 31},
                                         {14, 1},
                                         {6, 1},
                                         {7, 1},
                                         {11, 29},
                                         {17, 29},
                                         {18, 29},
                                         {21, 1},
                                         {28, 1},
                                         {23, 1}})
        expected.emplace_back(ReadCommand, type, variable);
    // For each parameter, its value at 113+2i is read before its name at 112+2i. The value request
    // uses type 1 for every parameter; the answer's type decides how the value is stored.
    for (int i = 0; i < 4; ++i)
    {
        expected.emplace_back(ReadCommand, 1, 113 + 2 * i);
        expected.emplace_back(ReadCommand, 29, 112 + 2 * i);
    }
    // Variable 250 gives the number of status bits, here 3.
    expected.emplace_back(ReadCommand, 1, 250);
    // For each bit: write the selection to 251, read its text from 251, then read its severity
    // from 249.
    for (int bit = 0; bit < 3; ++bit)
    {
        expected.emplace_back(WriteCommand, 1, 251);
        expected.emplace_back(ReadCommand, 29, 251);
        expected.emplace_back(ReadCommand, 1, 249);
    }
    EXPECT_EQ(RequestKinds(), expected);
    // Request 24 is the first selection write. It comes after 1 identify, 14 items, 8 parameter
    // reads and the count read, which are requests 0 to 23. Its data is 251 and then 0, so bits
    // are selected counting from zero.
    EXPECT_EQ(point.Requests()[24].data, (Bytes{251, 0}));
    // The last request is the third bit's severity read, which carries only its variable number.
    EXPECT_EQ(point.Requests().back().data, (Bytes{249}));
}

TEST_F(PointInfoRead, ParametersAreStoredByTheTypeOfTheirAnswer)
{
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    ASSERT_EQ(info.params.size(), 4u);
    // The stored types follow the answers: float, byte, packed-single and address answers give
    // types 25, 17, 13 and 33.
    EXPECT_EQ(info.params[0].GetType(), 25u);
    EXPECT_EQ(boost::any_cast<float>(info.params[0].GetValue()), 2.5f);
    EXPECT_EQ(info.params[1].GetType(), 17u);
    EXPECT_EQ(boost::any_cast<std::uint8_t>(info.params[1].GetValue()), 3);
    EXPECT_EQ(info.params[2].GetType(), 13u);
    EXPECT_EQ(boost::any_cast<LSingle>(info.params[2].GetValue()).word, 0xABCD0805u);
    EXPECT_EQ(info.params[3].GetType(), 33u);
    EXPECT_EQ(boost::any_cast<Address>(info.params[3].GetValue()), (Address{10, 20, 30}));
    EXPECT_EQ(info.params[2].GetNumber(), 117);
    EXPECT_EQ(info.params[2].GetName(), "Window");
    for (const PointParam& param : info.params)
        EXPECT_NO_THROW(param.ValueToString(3));
}

TEST_F(PointInfoRead, ParametersWrittenBackUnchangedSendTheirBytesAsRead)
{
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    // Only the requests of WriteParams remain after this.
    point.ClearRequests();
    // There is one write per parameter. Its type and bytes must equal what the point first
    // answered, so a read followed by an unchanged write leaves the point as it was.
    link.WriteParams(pointAddress, info);
    const auto requests = point.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(requests[i].command, WriteCommand);
        EXPECT_EQ(requests[i].type, parameterValues[i].type);
        // A write's data is the variable number followed by the value's bytes.
        Bytes data{static_cast<std::uint8_t>(113 + 2 * i)};
        data.insert(data.end(), parameterValues[i].bytes.begin(), parameterValues[i].bytes.end());
        EXPECT_EQ(requests[i].data, data) << i;
        EXPECT_EQ(point.Get(113 + 2 * i), parameterValues[i]) << i;
    }
}

TEST_F(PointInfoRead, ParametersGivenTheirOwnFullTextsGoBackAsRead)
{
    // Values whose full text does not pack or read back to the same bytes.
    const SimValue values[] = {SimValue::Float(1.2345678e-30f), SimValue::Float(-1e-40f),
                               SimValue::LSingle(0xABCD0064), SimValue::LSingle(0x00007C05)};
    for (int i = 0; i < 4; ++i)
        point.Set(113 + 2 * i, values[i]);
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    ASSERT_EQ(info.params.size(), 4u);
    // As the parameter dialogs do with a value that nobody touched.
    for (PointParam& param : info.params)
        param.SetValueFromString(param.ValueToFullString());
    point.ClearRequests();
    // The writes must still carry the exact bytes first read, so setting an untouched value from
    // its own full text must not change it.
    link.WriteParams(pointAddress, info);
    const auto requests = point.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        Bytes data{static_cast<std::uint8_t>(113 + 2 * i)};
        data.insert(data.end(), values[i].bytes.begin(), values[i].bytes.end());
        EXPECT_EQ(requests[i].type, values[i].type) << i;
        EXPECT_EQ(requests[i].data, data) << i;
    }
}

TEST_F(PointInfoRead, EveryRequestAfterIdentifyGoesToTheGivenAddress)
{
    PointInfo info;
    // Identify is sent to the broadcast address. The record takes the real address from the
    // answer, yet every request, identify included, goes to 255.255.255.
    link.ReadPointInfo(Address{255, 255, 255}, info);
    EXPECT_EQ(info.address, pointAddress);
    for (const kalvit_test::SimRequest& request : point.Requests())
        EXPECT_EQ(request.destination, (kalvit_test::SimAddress{255, 255, 255}));
}

// One item of the description arranged to fail or to answer in some shape, and what that does to
// the record.
struct ItemCase
{
    int variable;
    // A fault makes the point fail that variable's request; a SimValue replaces its answer.
    std::variant<FaultSpec, SimValue> arrangement;
    // Applied to Described() to give the record expected after the read.
    std::function<void(PointInfo&)> effect;
};

// Lets gtest name a failing case by its variable and arrangement instead of printing the raw bytes
// of the struct.
void PrintTo(const ItemCase& c, std::ostream* out)
{
    *out << "variable " << c.variable;
    if (const auto* fault = std::get_if<FaultSpec>(&c.arrangement))
        *out << " fault " << int(fault->fault);
    else
        *out << " answer bytes " << std::get<SimValue>(c.arrangement).bytes.size();
}

class DescriptionItems : public PointInfoRead, public testing::WithParamInterface<ItemCase>
{
};

TEST_P(DescriptionItems, ChangeTheirItemAloneAndTheReadGoesOn)
{
    const ItemCase& c = GetParam();
    if (const auto* fault = std::get_if<FaultSpec>(&c.arrangement))
        point.SetFault(c.variable, *fault);
    else
        point.Set(c.variable, std::get<SimValue>(c.arrangement));
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    // The expected record differs from the full description only through effect, so a change to
    // any other field fails the comparison.
    PointInfo expected = Described();
    c.effect(expected);
    EXPECT_EQ(Summary(info), Summary(expected));
}

// Resets one raw field to the pattern that a failed raw item falls back to.
void DefaultRaw(std::uint8_t* raw)
{
    std::copy(std::begin(PointInfo::DefaultRaw), std::end(PointInfo::DefaultRaw), raw);
}

// An error answer with code 4; the mandatory-item tests expect the read to throw this same code.
const FaultSpec unknownVariable{Fault::ErrorAnswer, 4};

// Optional items that fail take their defaults.
const ItemCase fallbacks[] = {
    ItemCase{30, unknownVariable, [](PointInfo& i) { i.SetVersion("Unknown version"); }},
    ItemCase{30, FaultSpec{Fault::NoAnswer, 0},
             [](PointInfo& i) { i.SetVersion("Unknown version"); }},
    ItemCase{12, unknownVariable, [](PointInfo& i) { DefaultRaw(i.raw12); }},
    ItemCase{13, FaultSpec{Fault::BadDataChecksum, 0}, [](PointInfo& i) { DefaultRaw(i.raw13); }},
    ItemCase{31, FaultSpec{Fault::WrongType, 33}, [](PointInfo& i) { DefaultRaw(i.raw31); }},
    ItemCase{14, unknownVariable, [](PointInfo& i) { i.byte14 = 0xFF; }},
    ItemCase{6, FaultSpec{Fault::TruncatedAnswer, 0}, [](PointInfo& i) { i.word6 = 0x00FF; }},
    ItemCase{7, unknownVariable, [](PointInfo& i) { i.words7 = {0x00FF}; }},
    ItemCase{11, FaultSpec{Fault::BadHeaderChecksum, 0}, [](PointInfo& i) { i.text11.clear(); }},
    ItemCase{250, unknownVariable, [](PointInfo& i) { i.statusBits.MakeDefault(); }}};

// The optional items fail in every fault kind here: error answer, no answer, bad checksums, wrong
// type and truncated answer. Each kind gives the same fallback, and a failed 250 gives the
// built-in status table.
INSTANTIATE_TEST_SUITE_P(Fallbacks, DescriptionItems, testing::ValuesIn(fallbacks));

// Items take what their answers hold, and never more than their room.
const ItemCase answerShapes[] = {
    {6, SimValue::Bytes(1, {0x12}), [](PointInfo& i) { i.word6 = 0x0012; }},
    {6, SimValue::Bytes(1, {}), [](PointInfo& i) { i.word6 = 0x00FF; }},
    {6, SimValue::Bytes(1, {1, 2, 3, 4, 5}), [](PointInfo& i) { i.word6 = 0x0201; }},
    {7, SimValue::Bytes(1, {}), [](PointInfo& i) { i.words7.clear(); }},
    {7, SimValue::Word(0x0304), [](PointInfo& i) { i.words7 = {0x0304}; }},
    {7, SimValue::Bytes(1, Bytes(600, 1)), [](PointInfo& i) { i.words7.assign(256, 0x0101); }},
    {14, SimValue::Bytes(1, {}), [](PointInfo& i) { i.byte14 = 0xFF; }},
    {12, SimValue::Bytes(1, {9, 9}),
     [](PointInfo& i)
     {
         // Two answer bytes fill only the first two places of raw12; the other six keep the
         // default pattern.
         DefaultRaw(i.raw12);
         i.raw12[0] = i.raw12[1] = 9;
     }},
    {21, SimValue::Bytes(1, {}), [](PointInfo& i) { i.algorithm = 0; }},
    {21, SimValue::Byte(200), [](PointInfo& i) { i.algorithm = 200; }},
    {28, SimValue::Bytes(1, {}), [](PointInfo& i) { i.byte28 = 0xFF; }},
    {30, SimValue::Bytes(29, {'v', 0, '3', 0}), [](PointInfo& i) { i.SetVersion("v3"); }}};

// Traced shapes. One byte 0x12 gives word6 0x0012, and five bytes 1 to 5 give 0x0201 from the
// first two. 600 bytes of 1 give exactly 256 words of 0x0101, so words7 never grows past 256. An
// empty answer leaves 0xFF for items 6, 14 and 28, but gives algorithm 0 for item 21.
INSTANTIATE_TEST_SUITE_P(AnswerShapes, DescriptionItems, testing::ValuesIn(answerShapes));

struct MandatoryCase
{
    // The variable whose read is made to fail, or IdentifyRequest for identify itself.
    int key;
    // The number of requests the point sees; the failing one is last.
    std::size_t requestsSent;
    // The number of parameters in the record when the read ends.
    std::size_t paramsKept;
};

void PrintTo(const MandatoryCase& c, std::ostream* out)
{
    *out << "request " << c.key;
}

class MandatoryItems : public PointInfoRead, public testing::WithParamInterface<MandatoryCase>
{
};

TEST_P(MandatoryItems, EndTheReadWithTheirFailure)
{
    const MandatoryCase& c = GetParam();
    point.SetFault(c.key, unknownVariable);
    PointInfo info;
    // The read throws the code of the point's error answer.
    EXPECT_EQ(CodeOf([&] { link.ReadPointInfo(pointAddress, info); }), 4u);
    const auto requests = point.Requests();
    ASSERT_EQ(requests.size(), c.requestsSent);
    if (c.key == kalvit_test::SimulatedPoint::IdentifyRequest)
        EXPECT_EQ(requests.back().command, IdentifyCommand);
    else
        EXPECT_EQ(requests.back().variable, c.key);
    EXPECT_EQ(info.params.size(), c.paramsKept);
    // Status bits are read after everything else, so no failure of a mandatory item leaves any
    // bits.
    EXPECT_EQ(info.statusBits.GetBitCount(), 0);
    // The address is set only once identify has succeeded, that is when more than one request was
    // sent.
    EXPECT_EQ(info.address, c.requestsSent > 1 ? pointAddress : Address());
    // The algorithm is request 13 (variable 21), so a read that ends there or earlier leaves it at
    // -1.
    if (c.requestsSent < 13)
    {
        EXPECT_EQ(info.algorithm, -1);
    }
    // unitText is request 11 (variable 17). It is empty when the read ends before that, and 'Bq'
    // when the read ends after it.
    if (c.requestsSent < 11)
    {
        EXPECT_TRUE(info.unitText.empty());
    }
    if (c.requestsSent > 11)
    {
        EXPECT_EQ(info.unitText, "Bq");
    }
}

// Variable 27 comes right after identify. Variable 17 is request 11 because the optional items
// before it only fall back. Parameters start at request 16 with value 113 and then name 112. A
// failure at 112 keeps no parameters, so a parameter joins the record only once its name is read.
// A failure at 115 keeps one, and a failure at 118 (request 23) keeps three.
INSTANTIATE_TEST_SUITE_P(
    Table, MandatoryItems,
    testing::Values(MandatoryCase{kalvit_test::SimulatedPoint::IdentifyRequest, 1, 0},
                    MandatoryCase{27, 2, 0}, MandatoryCase{17, 11, 0}, MandatoryCase{18, 12, 0},
                    MandatoryCase{21, 13, 0}, MandatoryCase{28, 14, 0}, MandatoryCase{23, 15, 0},
                    MandatoryCase{113, 16, 0}, MandatoryCase{112, 17, 0}, MandatoryCase{115, 18, 1},
                    MandatoryCase{118, 23, 3}));

struct ParameterAnswer
{
    SimValue value;
};

void PrintTo(const ParameterAnswer& c, std::ostream* out)
{
    *out << "type " << int(c.value.type) << " bytes " << c.value.bytes.size();
}

class ParameterValueTypes : public PointInfoRead,
                            public testing::WithParamInterface<ParameterAnswer>
{
};

TEST_P(ParameterValueTypes, OtherTypesOrShortValuesEndTheRead)
{
    // Only the second parameter's value answer is replaced, so the first parameter is already
    // stored when the read ends.
    point.Set(115, GetParam().value);
    PointInfo info;
    // Code 2 is thrown for a text, word, int32 or empty raw answer, and for float or address
    // answers of two bytes, or an empty byte answer.
    EXPECT_EQ(CodeOf([&] { link.ReadPointInfo(pointAddress, info); }), 2u);
    EXPECT_EQ(point.Requests().back().variable, 115);
    EXPECT_EQ(info.params.size(), 1u);
}

const ParameterAnswer parameterAnswers[] = {
    {SimValue::Text("x")},   {SimValue::Word(1)},           {SimValue::Int32(1)},
    {SimValue::Raw8({})},    {SimValue::Bytes(25, {1, 2})}, {SimValue::Bytes(33, {1, 2})},
    {SimValue::Bytes(1, {})}};

INSTANTIATE_TEST_SUITE_P(Table, ParameterValueTypes, testing::ValuesIn(parameterAnswers));

TEST_F(PointInfoRead, ParameterNamesOfOtherTypesEndTheRead)
{
    // A parameter name answered as a byte instead of a text ends the read at that name request.
    point.Set(114, SimValue::Byte(1));
    PointInfo info;
    EXPECT_EQ(CodeOf([&] { link.ReadPointInfo(pointAddress, info); }), 2u);
    EXPECT_EQ(point.Requests().back().variable, 114);
}

TEST_F(PointInfoRead, NoParametersStillReadTheStatusBits)
{
    // A count of 0 skips every parameter request, but the status bits are still read.
    point.Set(23, SimValue::Byte(0));
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    EXPECT_TRUE(info.params.empty());
    EXPECT_EQ(info.statusBits.GetBitCount(), 3);
    // That is 15 description requests, 1 count read and 3 requests for each of the three bits.
    EXPECT_EQ(point.Requests().size(), 15u + 1 + 9);
}

TEST_F(PointInfoRead, ASecondReadThatFailsEarlyKeepsNothingOfTheFirst)
{
    PointInfo info;
    link.ReadPointInfo(pointAddress, info);
    // Failing 27, the first item after identify, leaves a fresh record apart from the address, so
    // nothing of the first read may survive.
    point.SetFault(27, unknownVariable);
    EXPECT_EQ(CodeOf([&] { link.ReadPointInfo(pointAddress, info); }), 4u);
    PointInfo expected;
    expected.address = pointAddress;
    EXPECT_EQ(Summary(info), Summary(expected));
}

class StatusBitTable : public PointLinkTest
{
protected:
    void SetUp() override
    {
        PointLinkTest::SetUp();
        Describe(point);
        // With no parameters, each read goes straight from the description to the status bits.
        point.Set(23, SimValue::Byte(0));
    }

    StatusBits Read()
    {
        PointInfo info;
        link.ReadPointInfo(pointAddress, info);
        return info.GetStatusBits();
    }

    // Gives bits 1 to count the texts 'bit N', all with the same severity.
    void SetBits(int count, int severity)
    {
        std::vector<kalvit_test::SimStatusBit> bits;
        for (int bit = 1; bit <= count; ++bit)
            bits.push_back({"bit " + std::to_string(bit), severity});
        point.SetStatusBits(bits);
    }
};

TEST_F(StatusBitTable, NoBitsGiveAnEmptyTable)
{
    SetBits(0, 0);
    const StatusBits bits = Read();
    EXPECT_EQ(bits.GetBitCount(), 0);
    EXPECT_EQ(bits.GetText(1), "");
}

TEST_F(StatusBitTable, TwentyBitsAreAllKeptAndSixteenCounted)
{
    SetBits(20, 1);
    const StatusBits bits = Read();
    // All twenty texts are kept, yet the count reports 16.
    EXPECT_EQ(bits.GetBitCount(), 16);
    for (int bit = 1; bit <= 20; ++bit)
    {
        EXPECT_EQ(bits.GetText(bit), wxString::Format("bit %d", bit));
        EXPECT_EQ(bits.GetStyle(bit).GetSeverity(), 1);
    }
}

TEST_F(StatusBitTable, AFailedSelectionOrTextGivesTheBuiltInTable)
{
    StatusBits builtIn;
    builtIn.MakeDefault();
    for (const StatusBitStep step : {StatusBitStep::Selection, StatusBitStep::Text})
    {
        SetBits(8, 0);
        // A failed selection write or text read for bit 5 drops the bits read so far and gives the
        // built-in table of 11 bits.
        point.SetStatusBitFault(5, step, unknownVariable);
        const StatusBits bits = Read();
        EXPECT_EQ(bits.GetBitCount(), 11);
        for (int bit = 1; bit <= 11; ++bit)
        {
            EXPECT_EQ(bits.GetText(bit), builtIn.GetText(bit));
            EXPECT_EQ(bits.GetStyle(bit).GetSeverity(), builtIn.GetStyle(bit).GetSeverity());
        }
        // Cleared so that the second step starts with no fault left from the first.
        point.ClearFaults();
    }
}

TEST_F(StatusBitTable, AFailedSeverityGivesThatBitItsDefault)
{
    SetBits(12, 7);
    for (const int bit : {3, 7, 12})
        point.SetStatusBitFault(bit, StatusBitStep::Severity, unknownVariable);
    const StatusBits bits = Read();
    EXPECT_EQ(bits.GetBitCount(), 12);
    for (int bit = 1; bit <= 12; ++bit)
    {
        const int expected = bit == 3 ? 1 : bit == 7 ? 2 : bit == 12 ? 0 : 7;
        EXPECT_EQ(bits.GetStyle(bit).GetSeverity(), expected) << bit;
        EXPECT_EQ(bits.GetText(bit), wxString::Format("bit %d", bit));
    }
    // Bit 7's style after its fallback has the colour 255,0,0.
    EXPECT_EQ(bits.GetStyle(7).GetColour(), (IndicatorColour{255, 0, 0}));
}

TEST_F(StatusBitTable, AFailedReadLeavesTheGivenTable)
{
    SetBits(4, 0);
    point.SetStatusBitFault(3, StatusBitStep::Text, FaultSpec{Fault::BadDataChecksum, 0});
    StatusBits bits({{1, StatusBitInfo("kept", 2)}});
    // Called on its own, ReadStatusBits throws 7 for the bad data checksum and leaves the given
    // table as it was. ReadPointInfo, by contrast, falls back to the built-in table.
    EXPECT_EQ(CodeOf([&] { link.ReadStatusBits(pointAddress, bits); }), 7u);
    EXPECT_EQ(bits.GetBitCount(), 1);
    EXPECT_EQ(bits.GetText(1), "kept");
    EXPECT_EQ(bits.GetText(2), "");
}

} // namespace
