#pragma once

#include <string>

namespace delvo_nexil
{
class Exception;
}

// The window code's side of every device operation.

// The configured serial port's name as the device layer opens it: 7-bit text, every other
// character becoming "_".
std::string ConfiguredPortName();

// "Error in data exchange! Reason is %s" with the failure's message, captioned "Error".
void ShowDataExchangeError(const delvo_nexil::Exception& error);
