#pragma once

#include <string>

// The configured serial port's name as the device layer opens it: 7-bit text, every other
// character becoming "_".
std::string ConfiguredPortName();
