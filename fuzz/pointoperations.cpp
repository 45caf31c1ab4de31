/*
 * Runs one point-fuzzer operation on a link to FuzzedPoint and checks its result with Require.
 * RunPointOperation picks the operation by a byte modulo PointOperationCount. The description read
 * passes through CheckDescription, which round-trips each parameter through its full text and
 * shares CheckStatusBits with the status-table read. WriteOne derives one of nine writes from the
 * capacity and variable bytes. Link exceptions pass to the caller, after a partial description has
 * been checked.
 */
#include "pointoperations.h"

#include <memory>
#include <string>

#include "device/datatype.h"
#include "device/exception.h"
#include "device/pointinfo.h"
#include "fuzzsupport.h"
#include "samevalue.h"

using namespace delvo_nexil;

namespace kalvit_fuzz
{

namespace
{

// Both ends are checked; the full description read and the stand-alone status-table read share
// this bound.
void CheckStatusBits(const StatusBits& bits)
{
    Require(bits.GetBitCount() >= 0 && bits.GetBitCount() <= StatusBits::MaxBitCount,
            "a status table holds at most 16 bits");
}

// What a description read gives: parameters of the readable types whose full text gives their
// value back unchanged, texts and lists within their room, a status table of at most 16 bits.
void CheckDescription(const PointInfo& info)
{
    for (const PointParam& param : info.params)
    {
        const std::uint32_t type = param.GetType();
        Require(type == TypeByteParam || type == TypeLSingle || type == TypeFloat ||
                    type == TypeAddress,
                "a parameter read has a readable type, not " + std::to_string(type));
        // The result is dropped; the call runs the formatting at the dialogs' precision on each
        // value the point sent.
        param.ValueToString(3);
        PointParam again = param;
        again.SetValueFromString(param.ValueToFullString());
        // The comparison is bit for bit, so a float NaN read from the point must come back as the
        // same NaN.
        Require(SameParamValue(type, param.GetValue(), again.GetValue()),
                "a parameter of type " + std::to_string(type) +
                    " gives its value back through its full text " +
                    param.ValueToFullString().utf8_string());
        Require(param.GetName().length() <= SerialPortNexilProtocol::MaxTextUnits,
                "a parameter name fits its room");
    }
    for (const wxString* text :
         {&info.text27, &info.unitText, &info.text18, &info.version, &info.text11})
        Require(text->length() <= SerialPortNexilProtocol::MaxTextUnits, "a text fits its room");
    Require(info.words7.size() <= 256, "the word list fits its room");
    CheckStatusBits(info.statusBits);
}

// The dialogs give an unchanged parameter its full text back before the list is written.
void WriteBack(SerialPortNexilProtocol& link, PointInfo& info)
{
    // This changes info in place, so the list written is the round-tripped one, not the one read.
    for (PointParam& param : info.params)
        param.SetValueFromString(param.ValueToFullString());
    link.WriteParams(FuzzedPoint, info);
}

// A write of each writable kind of value, chosen by the argument; texts are long enough to be cut.
void WriteOne(SerialPortNexilProtocol& link, const PointArguments& arguments)
{
    // Both bytes feed every kind of write. With capacity 3, the word is 3 * 257 = 771, the integer
    // is -3, the LSingle value is 4500, the float is 3/7, the text has 120 characters and the raw
    // array is {3, 0, 0, 0, 0, 0, 0, 0}.
    const std::uint8_t byte = arguments.capacity;
    const std::uint8_t variable = arguments.variable;
    // There are nine cases, so a write byte of 14 gives 14 % 9 = 5, the text write.
    switch (arguments.write % 9)
    {
    case 0:
        link.WriteVariable(FuzzedPoint, TypeByte, variable, byte);
        break;
    case 1:
        link.WriteVariable(FuzzedPoint, TypeWord, variable, std::uint16_t(byte * 257));
        break;
    case 2:
        link.WriteVariable(FuzzedPoint, TypeInteger, variable, std::int32_t(-byte));
        break;
    case 3:
        link.WriteVariable(FuzzedPoint, TypeLSingle, variable, float(byte) * 1.5e3f);
        break;
    case 4:
        link.WriteVariable(FuzzedPoint, TypeFloat, variable, float(byte) / 7);
        break;
    case 5:
        link.WriteVariable(FuzzedPoint, TypeText, variable,
                           wxString(wxUniChar(0x1F600), std::size_t(byte) * 40));
        break;
    case 6:
        link.WriteVariable(FuzzedPoint, TypeRaw8, variable, std::array<std::uint8_t, 8>{byte});
        break;
    case 7:
        link.WriteVariable(FuzzedPoint, TypeAddress, variable, Address{byte, variable, 7});
        break;
    default:
        link.WriteAlgorithm(FuzzedPoint, byte);
        break;
    }
}

} // namespace

void RunPointOperation(SerialPortNexilProtocol& link, std::uint8_t operation,
                       const PointArguments& arguments)
{
    // With ten operations, a byte of 23 runs 23 % 10 = 3, ReadStatus.
    switch (operation % PointOperationCount)
    {
    case ReadDescription:
    {
        PointInfo info;
        try
        {
            link.ReadPointInfo(FuzzedPoint, info);
        }
        catch (const Exception&)
        {
            // What was read before the failure is checked as well.
            CheckDescription(info);
            // The failure is rethrown, so the caller still sees it after the partial description
            // has passed its checks.
            throw;
        }
        CheckDescription(info);
        break;
    }
    case WriteDescriptionBack:
    {
        PointInfo info;
        // An exception here leaves before WriteBack, so nothing is written after a failed read.
        link.ReadPointInfo(FuzzedPoint, info);
        WriteBack(link, info);
        break;
    }
    case ReadMeasureSample:
    {
        float value = 0;
        float pulses = 0;
        std::uint32_t counter = 0;
        link.ReadMeasure(FuzzedPoint, value, pulses, counter);
        break;
    }
    case ReadStatus:
    {
        std::uint16_t status = 0;
        link.ReadStatusWord(FuzzedPoint, status);
        break;
    }
    case ReadStatusTable:
    {
        StatusBits bits;
        link.ReadStatusBits(FuzzedPoint, bits);
        CheckStatusBits(bits);
        break;
    }
    case ReadAlgorithms:
    {
        std::vector<AlgorithmInfo> algorithms;
        link.ReadAlgorithmInfos(FuzzedPoint, algorithms);
        Require(algorithms.size() <= 255, "at most 255 algorithms");
        break;
    }
    case ReadIntoBuffer:
    {
        // Exactly the capacity, so that the sanitizer sees any byte copied beyond it.
        const std::size_t capacity = arguments.capacity;
        // A capacity of 0 allocates an empty array, so any byte copied into it lands out of
        // bounds.
        const std::unique_ptr<std::uint8_t[]> destination(new std::uint8_t[capacity]);
        const std::size_t copied = link.ReadVariable(
            FuzzedPoint, arguments.expectedType, arguments.variable, destination.get(), capacity);
        Require(copied <= capacity, "a read copies at most its capacity");
        break;
    }
    case IdentifyPoint:
    {
        Address answeredFrom;
        link.Identify(FuzzedPoint, &answeredFrom);
        break;
    }
    case WriteValue:
        WriteOne(link, arguments);
        break;
    // Only ReadUnit reaches here, since the modulo leaves no other value.
    default:
    {
        PointInfo info;
        link.ReadUnitText(FuzzedPoint, info);
        Require(info.unitText.length() <= SerialPortNexilProtocol::MaxTextUnits,
                "a unit text fits its room");
        break;
    }
    }
}

} // namespace kalvit_fuzz
