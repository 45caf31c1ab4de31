#include "device/serialportnexilprotocol.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <wx/intl.h>

#include "device/answerallowance.h"
#include "device/exception.h"
#include "device/framechecksum.h"
#include "device/littleendian.h"
#include "device/lsingle.h"
#include "device/ticks.h"
#include "device/utf16text.h"

namespace delvo_nexil
{

namespace
{

enum Command : std::uint8_t
{
    CommandErrorAnswer = 3,
    CommandIdentify = 4,
    CommandRead = 6,
    CommandWrite = 8,
};

enum PointVariable : Variable
{
    VariableWords = 6,
    VariableWordList = 7,
    VariableMeasure = 9,
    VariableText11 = 11,
    VariableRaw12 = 12,
    VariableRaw13 = 13,
    VariableByte14 = 14,
    VariableUnitText = 17,
    VariableText18 = 18,
    VariableAlgorithm = 21,
    VariableAlgorithmCount = 22,
    VariableParamCount = 23,
    VariableStatusWord = 24,
    VariableText27 = 27,
    VariableByte28 = 28,
    VariableVersion = 30,
    VariableRaw31 = 31,
    VariableFirstAlgorithm = 32,
    VariableFirstParamName = 112,
    VariableStatusSeverity = 249,
    VariableStatusCount = 250,
    VariableStatusSelect = 251,
};

constexpr int VariablesPerAlgorithm = 5;
// A failed exchange's answer may still come this long after the failure: as long as a read waits
// for a first byte, so that an answer up to about a second after its request never passes for
// the answer to a later one.
constexpr int LateAnswerWindowMs = 500;
// A point sends a frame's bytes back to back, and answers a request that waited in its input
// meanwhile at once after the late answer before it: a pause this long ends what belongs together.
// It is waited out only after an answer that may have been the late one.
constexpr int AnswerGapMs = 150;
// What a late answer brings is let pass for this long at the most, however much the line chatters.
constexpr int ExchangeDiscardLimitMs = 1000;
constexpr std::size_t WordListCapacity = 256;
constexpr std::size_t MeasureSampleSize = 12;

// Variable numbers are bytes: computed ones wrap modulo 256.
Variable VariableAt(int number)
{
    return static_cast<Variable>(number);
}

// The value bytes that a read answer of the type carries after its variable number, given the
// answer's data length; -1 for a type that a read answer cannot have.
long ValueBytesOfType(std::uint8_t type, std::size_t dataLength)
{
    const long afterVariable = dataLength > 0 ? static_cast<long>(dataLength) - 1 : 0;
    switch (type)
    {
    case TypeByte:
    case TypeByteString:
    case TypeText:
        return afterVariable;
    case TypeWord:
        return 2;
    case TypeInteger:
    case TypeLSingle:
    case TypeFloat:
        return 4;
    case TypeRaw8:
        return 8;
    default:
        return -1;
    }
}

template <typename T> const T* Held(const boost::any& value)
{
    return boost::any_cast<T>(&value);
}

void AppendLittleEndian32(std::uint32_t value, std::vector<std::uint8_t>& bytes)
{
    std::uint8_t encoded[4];
    StoreLittleEndian32(value, encoded);
    bytes.insert(bytes.end(), encoded, encoded + 4);
}

// Appends the wire form of a write value to the data block; false when the type has no write
// form or the value is not of the kind the type needs.
bool AppendWriteValue(std::uint8_t type, const boost::any& value, std::vector<std::uint8_t>& data)
{
    switch (type)
    {
    case TypeByte:
        if (const auto* byte = Held<std::uint8_t>(value))
        {
            data.push_back(*byte);
            return true;
        }
        return false;
    case TypeWord:
        if (const auto* word = Held<std::uint16_t>(value))
        {
            data.push_back(static_cast<std::uint8_t>(*word));
            data.push_back(static_cast<std::uint8_t>(*word >> 8));
            return true;
        }
        return false;
    case TypeInteger:
        if (const auto* integer = Held<std::int32_t>(value))
        {
            AppendLittleEndian32(static_cast<std::uint32_t>(*integer), data);
            return true;
        }
        return false;
    case TypeLSingle:
        if (const auto* packed = Held<LSingle>(value))
        {
            AppendLittleEndian32(packed->word, data);
            return true;
        }
        if (const auto* number = Held<float>(value))
        {
            std::uint32_t word = 0;
            PackLSingle(*number, word);
            AppendLittleEndian32(word, data);
            return true;
        }
        return false;
    case TypeFloat:
        if (const auto* number = Held<float>(value))
        {
            std::uint8_t encoded[4];
            StoreLittleEndianFloat(*number, encoded);
            data.insert(data.end(), encoded, encoded + 4);
            return true;
        }
        return false;
    case TypeText:
        if (const auto* text = Held<wxString>(value))
        {
            AppendUtf16(*text, SerialPortNexilProtocol::MaxWrittenTextUnits, data);
            data.push_back(0);
            data.push_back(0);
            return true;
        }
        return false;
    case TypeRaw8:
        if (const auto* raw = Held<std::array<std::uint8_t, 8>>(value))
        {
            data.insert(data.end(), raw->begin(), raw->end());
            return true;
        }
        return false;
    case TypeAddress:
        if (const auto* address = Held<Address>(value))
        {
            data.insert(data.end(), {address->a, address->b, address->c});
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A point parameter as it goes back to its variable: the wire type and the value.
bool WriteFormOf(const PointParam& param, std::uint8_t& type, boost::any& value)
{
    switch (param.GetType())
    {
    case TypeByteParam:
        // The point reported it as a byte; it goes back as one.
        type = TypeByte;
        break;
    case TypeByte:
    case TypeLSingle:
    case TypeFloat:
    case TypeText:
    case TypeAddress:
        type = static_cast<std::uint8_t>(param.GetType());
        break;
    default:
        return false;
    }
    value = param.GetValue();
    return true;
}

// Runs an optional read of the description; a failure gives the item its default instead.
template <typename Read, typename Fallback> void ReadOptional(Read read, Fallback fallback)
{
    try
    {
        read();
    }
    catch (const Exception&)
    {
        fallback();
    }
}

} // namespace

SerialPortNexilProtocol::SerialPortNexilProtocol(const char* portName, bool slowLink)
    : baseAnswerTimeout(slowLink ? 200 : 40)
{
    Open(portName, 9600, 'N', 8, 0);
}

SerialPortNexilProtocol::~SerialPortNexilProtocol() = default;

void SerialPortNexilProtocol::Fail(std::uint32_t code, int line)
{
    SetLastError(code);
    throw Exception(__FILE__, line, code);
}

void SerialPortNexilProtocol::FailExchange(std::uint32_t code, int line)
{
    exchangeFailedAt = GetTickCountMs();
    Fail(code, line);
}

void SerialPortNexilProtocol::SendRequest(const Address& point, std::uint8_t command,
                                          std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::uint8_t header[HeaderSize] = {point.a,      point.b,      point.c, ownAddress.a,
                                       ownAddress.b, ownAddress.c, command, type};
    StoreLittleEndian16(static_cast<std::uint16_t>(data.size()), header + 8);
    StoreLittleEndian32(FrameChecksum(header, 10), header + 10);

    SetLastError(NoError);
    ClearErrors();
    // Nothing can be waiting for this request yet: whatever waits is the answer to another. The
    // answer to one that failed may still be on its way: what of it is arriving is let pass, and
    // what comes later is told apart when this request's answer is received. The failure was
    // reported at once, and nothing waits for an answer that may never come.
    lateAnswerPossible =
        exchangeFailedAt && GetTickCountMs() - *exchangeFailedAt < LateAnswerWindowMs;
    if (exchangeFailedAt)
        DiscardArriving(AnswerGapMs, ExchangeDiscardLimitMs);
    else
        DiscardInput();
    exchangeFailedAt.reset();
    // A failed write is not looked at: it shows up as "No answer" when the answer is awaited.
    Write(header, static_cast<int>(HeaderSize));
    if (!data.empty())
    {
        std::vector<std::uint8_t> block(data);
        AppendLittleEndian32(FrameChecksum(data.data(), data.size()), block);
        Write(block.data(), static_cast<int>(block.size()));
    }
}

void SerialPortNexilProtocol::SendRead(const Address& point, std::uint8_t expectedType,
                                       Variable variable)
{
    SendRequest(point, CommandRead, expectedType, {variable});
}

void SerialPortNexilProtocol::ReadExact(std::uint8_t* destination, std::size_t count)
{
    const std::uint32_t start = GetTickCountMs();
    const auto deadline =
        static_cast<std::uint32_t>(baseAnswerTimeout + count) + AnswerAllowanceMs();
    receivedCount = 0;
    // The deadline is tested between reads only, so the first read is always made.
    while (GetTickCountMs() - start <= deadline)
    {
        const int read =
            ReadChunk(destination + receivedCount, static_cast<int>(count - receivedCount));
        if (read > 0)
            receivedCount += static_cast<std::uint32_t>(read);
        if (receivedCount == count)
            return;
    }
    FailExchange(receivedCount == 0 ? NoAnswer : NotAllDataReceived, __LINE__);
}

std::size_t SerialPortNexilProtocol::AnswerDataLength() const
{
    return LoadLittleEndian16(receiveBuffer.data() + 8);
}

void SerialPortNexilProtocol::ReceiveAnswer()
{
    SetLastError(NoError);
    if (lateAnswerPossible)
        ReceiveLastFrame();
    else
        ReceiveFrame();
    const std::size_t dataLength = AnswerDataLength();
    receivedCount = dataLength > 0 ? static_cast<std::uint32_t>(dataLength + ChecksumSize) : 0;
    VerifyAnswer();
}

void SerialPortNexilProtocol::ReceiveLastFrame()
{
    lateAnswerPossible = false;
    // A late answer may come well into the wait for the first byte: each frame is read from its
    // first byte on, under the deadline of an answer.
    if (!AwaitInput(static_cast<int>(HeaderSize)))
        FailExchange(NoAnswer, __LINE__);
    ReceiveFrame();
    // A point answers in turn: the late answer to the failed exchange comes first, and the answer
    // to this request, which waited in the point meanwhile, follows it at once. A frame that
    // another follows was the late answer.
    if (WaitForInput(AnswerGapMs))
        ReceiveFrame();
}

void SerialPortNexilProtocol::ReceiveFrame()
{
    ReadExact(receiveBuffer.data(), HeaderSize);
    // The length of a damaged header is line noise: neither refused as too long nor awaited.
    VerifyHeader();
    const std::size_t dataLength = AnswerDataLength();
    if (dataLength > MaxDataLength)
        FailExchange(BufferOverflow, __LINE__);
    if (dataLength > 0)
        ReadExact(receiveBuffer.data() + HeaderSize, dataLength + ChecksumSize);
}

void SerialPortNexilProtocol::VerifyHeader()
{
    const std::uint8_t* header = receiveBuffer.data();
    if (FrameChecksum(header, 10) != LoadLittleEndian32(header + 10))
        FailExchange(HeaderCorrupted, __LINE__);
}

void SerialPortNexilProtocol::VerifyAnswer()
{
    VerifyHeader();
    const std::size_t dataLength = AnswerDataLength();
    if (dataLength > 0 &&
        FrameChecksum(AnswerData(), dataLength) != LoadLittleEndian32(AnswerData() + dataLength))
        FailExchange(DataCorrupted, __LINE__);
    if (receiveBuffer[6] != CommandErrorAnswer)
        return;
    // An error answer without its code byte is as damaged as one with a wrong checksum.
    const std::uint32_t code =
        dataLength >= 2 ? AnswerData()[1] : static_cast<std::uint32_t>(DataCorrupted);
    if (code != NoError)
        Fail(code, __LINE__);
}

std::size_t SerialPortNexilProtocol::AnswerValueBytes(std::size_t count) const
{
    const std::size_t dataLength = AnswerDataLength();
    return std::min(count, dataLength > 0 ? dataLength - 1 : 0);
}

void SerialPortNexilProtocol::Identify(const Address& point, Address* answeredFrom)
{
    SendRequest(point, CommandIdentify, TypeNone, {});
    ReceiveAnswer();
    if (answeredFrom != nullptr)
        *answeredFrom = Address{receiveBuffer[3], receiveBuffer[4], receiveBuffer[5]};
}

std::size_t SerialPortNexilProtocol::ReadVariable(const Address& point, std::uint8_t expectedType,
                                                  Variable variable, void* destination,
                                                  std::size_t capacity)
{
    SendRead(point, expectedType, variable);
    ReceiveAnswer();
    const long typed = ValueBytesOfType(AnswerType(), AnswerDataLength());
    if (typed < 0)
        Fail(UnsupportedDataFormat, __LINE__);
    const auto typeBytes = static_cast<std::size_t>(typed);
    // Only a fixed-size type can fall short, and its value would keep the caller's old bytes.
    if (AnswerValueBytes(typeBytes) < typeBytes)
        Fail(UnsupportedDataFormat, __LINE__);
    const std::size_t count = AnswerValueBytes(std::min(typeBytes, capacity));
    if (count > 0)
        std::memcpy(destination, AnswerData() + 1, count);
    return count;
}

void SerialPortNexilProtocol::ReadWhole(const Address& point, std::uint8_t expectedType,
                                        Variable variable, std::uint8_t* destination,
                                        std::size_t size)
{
    if (ReadVariable(point, expectedType, variable, destination, size) < size)
        Fail(UnsupportedDataFormat, __LINE__);
}

void SerialPortNexilProtocol::WriteVariable(const Address& point, std::uint8_t type,
                                            Variable variable, const boost::any& value)
{
    std::vector<std::uint8_t> data{variable};
    if (!AppendWriteValue(type, value, data))
        Fail(UnsupportedDataFormat, __LINE__);
    SendRequest(point, CommandWrite, type, data);
    ReceiveAnswer();
}

void SerialPortNexilProtocol::ReceiveStringAnswer(PointParam& param)
{
    ReceiveAnswer();
    if (AnswerType() != TypeText)
        Fail(UnsupportedDataFormat, __LINE__);
    param.SetName(TextFromUtf16(AnswerData() + 1, AnswerValueBytes(2 * MaxTextUnits)));
}

wxString SerialPortNexilProtocol::ReadText(const Address& point, Variable variable)
{
    std::uint8_t text[2 * MaxTextUnits];
    const std::size_t count = ReadVariable(point, TypeText, variable, text, sizeof text);
    return TextFromUtf16(text, count);
}

void SerialPortNexilProtocol::ReadAlgorithmInfos(const Address& point,
                                                 std::vector<AlgorithmInfo>& algorithms)
{
    algorithms.clear();
    std::uint8_t count = 0;
    ReadVariable(point, TypeByte, VariableAlgorithmCount, &count, 1);
    for (int i = 0; i < count; ++i)
    {
        AlgorithmInfo algorithm;
        ReadAlgorithmInfo(point, i, algorithm);
        algorithms.push_back(algorithm);
    }
}

void SerialPortNexilProtocol::ReadAlgorithmInfo(const Address& point, int index,
                                                AlgorithmInfo& algorithm)
{
    const int first = VariableFirstAlgorithm + VariablesPerAlgorithm * index;
    algorithm.name = ReadText(point, VariableAt(first));
    algorithm.text2 = ReadText(point, VariableAt(first + 1));
    std::uint8_t number[4] = {};
    ReadVariable(point, TypeFloat, VariableAt(first + 2), number, sizeof number);
    algorithm.floatValue = LoadLittleEndianFloat(number);
    std::uint8_t integer[4] = {};
    ReadVariable(point, TypeInteger, VariableAt(first + 3), integer, sizeof integer);
    algorithm.intValue = static_cast<std::int32_t>(LoadLittleEndian32(integer));
    ReadVariable(point, TypeByte, VariableAt(first + 4), &algorithm.byteValue, 1);
    algorithm.index = index;
}

void SerialPortNexilProtocol::ReadUnitText(const Address& point, PointInfo& info)
{
    info.unitText = ReadText(point, VariableUnitText);
}

void SerialPortNexilProtocol::WriteAlgorithm(const Address& point, std::uint8_t number)
{
    WriteVariable(point, TypeByte, VariableAlgorithm, number);
}

void SerialPortNexilProtocol::ReadStatusWord(const Address& point, std::uint16_t& status)
{
    std::uint8_t word[2];
    ReadWhole(point, TypeWord, VariableStatusWord, word, sizeof word);
    status = LoadLittleEndian16(word);
}

void SerialPortNexilProtocol::ReadMeasure(const Address& point, float& value, float& pulses,
                                          std::uint32_t& counter)
{
    std::uint8_t sample[MeasureSampleSize];
    ReadWhole(point, TypeByte, VariableMeasure, sample, sizeof sample);
    value = LoadLittleEndianFloat(sample);
    pulses = LoadLittleEndianFloat(sample + 4);
    counter = LoadLittleEndian32(sample + 8);
}

void SerialPortNexilProtocol::WriteParams(const Address& point, const PointInfo& info)
{
    for (const PointParam& param : info.params)
    {
        std::uint8_t type = TypeNone;
        boost::any value;
        if (!WriteFormOf(param, type, value))
            Fail(UnsupportedDataType, __LINE__);
        WriteVariable(point, type, param.GetNumber(), value);
    }
}

void SerialPortNexilProtocol::ReadPointInfo(const Address& point, PointInfo& info)
{
    info.Clear();
    Identify(point, &info.address);
    info.text27 = ReadText(point, VariableText27);
    ReadOptional([&] { info.SetVersion(ReadText(point, VariableVersion)); },
                 [&] { info.SetVersion(_("Unknown version")); });
    const auto readRaw = [&](Variable variable, std::uint8_t* raw)
    {
        ReadOptional([&] { ReadVariable(point, TypeRaw8, variable, raw, sizeof info.raw12); },
                     [&] {
                         std::copy(std::begin(PointInfo::DefaultRaw),
                                   std::end(PointInfo::DefaultRaw), raw);
                     });
    };
    readRaw(VariableRaw12, info.raw12);
    readRaw(VariableRaw13, info.raw13);
    readRaw(VariableRaw31, info.raw31);
    ReadOptional([&] { ReadVariable(point, TypeByte, VariableByte14, &info.byte14, 1); },
                 [&] { info.byte14 = 0xFF; });
    ReadOptional(
        [&]
        {
            // A single value byte is the low byte of a word whose high byte is 0.
            std::uint8_t cell[4] = {0xFF, 0, 0, 0};
            ReadVariable(point, TypeByte, VariableWords, cell, sizeof cell);
            info.word6 = LoadLittleEndian16(cell);
        },
        [&] { info.word6 = 0x00FF; });
    ReadOptional(
        [&]
        {
            std::uint8_t bytes[2 * WordListCapacity];
            const std::size_t count =
                ReadVariable(point, TypeByte, VariableWordList, bytes, sizeof bytes);
            std::uint16_t words[WordListCapacity];
            for (std::size_t i = 0; i < count / 2; ++i)
                words[i] = LoadLittleEndian16(bytes + 2 * i);
            info.SetWordList(words, static_cast<std::uint16_t>(count / 2));
        },
        [&] { info.words7.assign(1, 0x00FF); });
    ReadOptional([&] { info.text11 = ReadText(point, VariableText11); },
                 [&] { info.text11.clear(); });
    ReadUnitText(point, info);
    info.text18 = ReadText(point, VariableText18);
    std::uint8_t algorithm = 0;
    ReadVariable(point, TypeByte, VariableAlgorithm, &algorithm, 1);
    info.algorithm = algorithm;
    ReadVariable(point, TypeByte, VariableByte28, &info.byte28, 1);
    std::uint8_t paramCount = 0;
    ReadVariable(point, TypeByte, VariableParamCount, &paramCount, 1);
    PointParam param;
    for (int i = 0; i < paramCount; ++i)
    {
        ReadParamValue(point, i, param);
        ReadParamName(point, i, param);
        info.params.push_back(param);
    }
    ReadOptional(
        [&]
        {
            StatusBits bits;
            ReadStatusBits(point, bits);
            info.statusBits = bits;
        },
        [&] { info.statusBits.MakeDefault(); });
}

void SerialPortNexilProtocol::ReadStatusBits(const Address& point, StatusBits& bits)
{
    std::uint8_t count = 0;
    ReadVariable(point, TypeByte, VariableStatusCount, &count, 1);
    std::map<int, StatusBitInfo> entries;
    for (int bit = 1; bit <= count; ++bit)
    {
        WriteVariable(point, TypeByte, VariableStatusSelect, static_cast<std::uint8_t>(bit - 1));
        const wxString text = ReadText(point, VariableStatusSelect);
        int severity = DefaultStatusSeverity(bit);
        ReadOptional(
            [&]
            {
                std::uint8_t given = 0;
                if (ReadVariable(point, TypeByte, VariableStatusSeverity, &given, 1) == 1)
                    severity = given;
            },
            [] {});
        entries[bit] = StatusBitInfo(text, severity);
    }
    bits = StatusBits(entries);
}

void SerialPortNexilProtocol::ReadParamValue(Address point, int index, PointParam& param)
{
    SendRead(point, TypeByte, VariableAt(VariableFirstParamName + 2 * index + 1));
    ReceiveParamValue(param);
}

void SerialPortNexilProtocol::ReceiveParamValue(PointParam& param)
{
    ReceiveAnswer();
    // A value shorter than its type is refused rather than completed: it goes back to the point
    // with the next write of the parameters.
    const auto requireValueBytes = [this](std::size_t count)
    {
        if (AnswerValueBytes(count) < count)
            Fail(UnsupportedDataFormat, __LINE__);
    };
    const std::uint8_t* value = AnswerData() + 1;
    std::uint32_t type = AnswerType();
    boost::any held;
    switch (type)
    {
    case TypeByte:
        requireValueBytes(1);
        type = TypeByteParam;
        held = value[0];
        break;
    case TypeLSingle:
        requireValueBytes(4);
        held = LSingle{LoadLittleEndian32(value)};
        break;
    case TypeFloat:
        requireValueBytes(4);
        held = LoadLittleEndianFloat(value);
        break;
    case TypeAddress:
        requireValueBytes(3);
        held = Address{value[0], value[1], value[2]};
        break;
    default:
        Fail(UnsupportedDataFormat, __LINE__);
    }
    param.SetType(type);
    param.SetValue(held);
    param.SetNumber(AnswerData()[0]);
}

void SerialPortNexilProtocol::ReadParamName(Address point, int index, PointParam& param)
{
    SendRead(point, TypeText, VariableAt(VariableFirstParamName + 2 * index));
    ReceiveStringAnswer(param);
}

} // namespace delvo_nexil
