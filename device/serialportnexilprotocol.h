#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <boost/any.hpp>
#include <wx/string.h>

#include "device/address.h"
#include "device/algorithminfo.h"
#include "device/datatype.h"
#include "device/lsingle.h"
#include "device/pointinfo.h"
#include "device/pointparam.h"
#include "device/serialport.h"
#include "device/statusbits.h"

namespace delvo_nexil
{

// The Nexil bus protocol to a point over a serial port: one request, one answer, checked by its
// checksums and error answer; nothing is retried, and every failure raises Exception.
class SerialPortNexilProtocol : public SerialPort
{
public:
    static constexpr std::size_t HeaderSize = 14;
    static constexpr std::size_t ChecksumSize = 4;
    // The greatest data length of an answer: data block and checksum fill the receive buffer.
    static constexpr std::size_t MaxDataLength = 32767;
    // Text values are read into room for this many UTF-16 units (a zero unit follows them).
    static constexpr std::size_t MaxTextUnits = 1023;
    // Text values are written with at most this many UTF-16 units before their zero unit.
    static constexpr std::size_t MaxWrittenTextUnits = 16383;

    // Opens the port at 9600 baud, 8 data bits, no parity, one stop bit; never raises, so the
    // creator asks IsOpen. A slow link waits 200 ms for an answer instead of 40 ms, plus 1 ms a
    // byte either way.
    explicit SerialPortNexilProtocol(const char* portName, bool slowLink = false);
    ~SerialPortNexilProtocol() override;

    // Variable requests.

    // answeredFrom receives the source address of the answer.
    void Identify(const Address& point, Address* answeredFrom = nullptr);
    // Copies the value bytes that the answer's own type gives, at most capacity of them, to
    // destination and returns their number; bytes beyond an answer's value keep their content.
    // A value shorter than its fixed-size type (word, 4 or 8 bytes) raises code 2.
    std::size_t ReadVariable(const Address& point, std::uint8_t expectedType, Variable variable,
                             void* destination, std::size_t capacity);
    // value holds std::uint8_t (type 1), std::uint16_t (5), std::int32_t (11), float or LSingle
    // (13: a float is packed, an LSingle goes as its raw word), float (25), wxString (29),
    // std::array<std::uint8_t, 8> (31) or Address (33); anything else raises code 2 unsent.
    void WriteVariable(const Address& point, std::uint8_t type, Variable variable,
                       const boost::any& value);
    // Receives a text answer (type 29, else code 2) into the parameter's name.
    void ReceiveStringAnswer(PointParam& param);

    // Point operations.

    void ReadAlgorithmInfos(const Address& point, std::vector<AlgorithmInfo>& algorithms);
    void ReadAlgorithmInfo(const Address& point, int index, AlgorithmInfo& algorithm);
    void ReadUnitText(const Address& point, PointInfo& info);
    // number counts the point's algorithms from 1.
    void WriteAlgorithm(const Address& point, std::uint8_t number);
    void ReadStatusWord(const Address& point, std::uint16_t& status);
    void ReadMeasure(const Address& point, float& value, float& pulses, std::uint32_t& counter);
    // Writes every parameter to its own variable, in list order; a type without a write form
    // raises 0xF04, and what was written before stays written.
    void WriteParams(const Address& point, const PointInfo& info);

    // The point description.

    void ReadPointInfo(const Address& point, PointInfo& info);
    // bits is replaced only when the whole table was read.
    void ReadStatusBits(const Address& point, StatusBits& bits);
    void ReadParamValue(Address point, int index, PointParam& param);
    void ReceiveParamValue(PointParam& param);
    void ReadParamName(Address point, int index, PointParam& param);

    // Inner steps of every request.

    // Receives one answer, header then data block, and verifies it; after a failed exchange, the
    // late answer to it as well when that comes first.
    void ReceiveAnswer();
    void VerifyAnswer();
    // Reads exactly count bytes within the answer deadline.
    void ReadExact(std::uint8_t* destination, std::size_t count);

private:
    [[noreturn]] void Fail(std::uint32_t code, int line);
    // Fails an exchange whose answer came late, in part or damaged: what the line still
    // delivers of it is discarded before the next request, so that the request does not take it.
    [[noreturn]] void FailExchange(std::uint32_t code, int line);
    // Reads one frame into the receive buffer, its length believed once its header checks.
    void ReceiveFrame();
    // The answer to a request sent while a failed exchange's answer could still come: the frame
    // that follows another at once, else the only one.
    void ReceiveLastFrame();
    // Code 3 when the header's checksum is wrong.
    void VerifyHeader();
    void SendRequest(const Address& point, std::uint8_t command, std::uint8_t type,
                     const std::vector<std::uint8_t>& data);
    void SendRead(const Address& point, std::uint8_t expectedType, Variable variable);
    wxString ReadText(const Address& point, Variable variable);
    // Reads a value that must fill all size bytes of the destination, else code 2.
    void ReadWhole(const Address& point, std::uint8_t expectedType, Variable variable,
                   std::uint8_t* destination, std::size_t size);
    std::size_t AnswerDataLength() const;
    std::uint8_t AnswerType() const { return receiveBuffer[7]; }
    const std::uint8_t* AnswerData() const { return receiveBuffer.data() + HeaderSize; }
    // The number of value bytes after the variable number, at most count.
    std::size_t AnswerValueBytes(std::size_t count) const;

    Address ownAddress = OwnAddress;
    std::array<std::uint8_t, HeaderSize + MaxDataLength + ChecksumSize> receiveBuffer{};
    std::uint32_t receivedCount = 0;
    int baseAnswerTimeout;
    // The tick of the last failed exchange, until the next request is sent.
    std::optional<std::uint32_t> exchangeFailedAt;
    // The request under way went out while a failed exchange's answer could still come.
    bool lateAnswerPossible = false;
};

} // namespace delvo_nexil
