// The point's answers through the protocol: the description read, the measure, the status word
// and table, the algorithms, a read into a buffer of a given size, and the writes, two operations
// in turn on one link. The input is a header of PointHeaderBytes bytes, then the answers (see
// fakeline.h):
//   0: options: bit 0 repairs the checksums, bit 1 makes the line trickle ((bits 4-6) + 1 bytes a
//      read), bit 2 keeps the port from opening;
//   1, 2: the two operations;
//   3: the capacity of the read into a buffer, and a value byte of the writes;
//   4: the expected type of that read; 5: its variable; 6: the argument of the writes.

#include <string>

#include "device/errorcode.h"
#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "fakeline.h"
#include "fuzzsupport.h"
#include "pointoperations.h"

using kalvit_fuzz::Require;
using namespace delvo_nexil;

namespace
{

bool IsTableCode(std::uint32_t code)
{
    return (code >= UnsupportedCommand && code <= DataCorrupted) || code == WrongRedirect ||
           (code >= NoAnswer && code <= BufferUnderflow);
}

// Every failure is an exception of the link whose code is in the error table or is the code
// that the point's error answer carried, recorded as the port's last error as well.
void RunChecked(SerialPortNexilProtocol& link, std::uint8_t operation,
                const kalvit_fuzz::PointArguments& arguments)
{
    try
    {
        kalvit_fuzz::RunPointOperation(link, operation, arguments);
    }
    catch (const Exception& e)
    {
        const std::uint32_t code = e.GetCode();
        Require(IsTableCode(code) || static_cast<int>(code) == kalvit_fuzz::LastErrorAnswerCode(),
                "a failure carries a code of the link: " + std::to_string(code));
        Require(code != NoError, "no failure carries code 0");
        Require(link.GetLastError() == code, "the port's last error is the failure's code");
        Require(!e.GetMessage().empty(), "a failure has a message");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kalvit_fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kalvit_fuzz::PointHeaderBytes)
        return 0;
    kalvit_fuzz::FakeLineOptions options;
    options.repairChecksums = (data[0] & 1) != 0;
    if ((data[0] & 2) != 0)
        options.trickle = ((data[0] >> 4) & 7) + 1;
    options.refuseOpen = (data[0] & 4) != 0;
    const kalvit_fuzz::PointArguments arguments{data[3], data[4], data[5], data[6]};
    kalvit_fuzz::StartFakeLine(data + kalvit_fuzz::PointHeaderBytes,
                               size - kalvit_fuzz::PointHeaderBytes, options,
                               kalvit_fuzz::FuzzedPoint);

    SerialPortNexilProtocol link("fuzz");
    Require(link.IsOpen() == !options.refuseOpen, "the port opens as the device does");
    RunChecked(link, data[1], arguments);
    RunChecked(link, data[2], arguments);
    return 0;
}
