#pragma once

#include <cstdint>

namespace delvo_nexil
{

// Codes below 0x100 are the point's own (its error answer) and the results of the frame checks;
// 0xF00 and above belong to the link side.
enum ErrorCode : std::uint32_t
{
    NoError = 0,
    UnsupportedCommand = 1,
    UnsupportedDataFormat = 2,
    HeaderCorrupted = 3,
    UnknownVariable = 4,
    BusyCannotAnswer = 5,
    BusyWillAnswerLater = 6,
    DataCorrupted = 7,
    WrongRedirect = 10,
    NoAnswer = 0xF00,
    NotAllDataReceived = 0xF01,
    WriteError = 0xF02,
    SerialPortError = 0xF03,
    UnsupportedDataType = 0xF04,
    BufferOverflow = 0xF05,
    BufferUnderflow = 0xF06,
};

// The English text of a code, the key of the translation lookup ("Unknown error" outside the table).
const char* ErrorCodeText(std::uint32_t code);

} // namespace delvo_nexil
