#pragma once

#include <vector>

#include <wx/string.h>

// The serial port names that the options dialog offers: "COM1" to "COM128" (the serial driver's
// first 128 ports, /dev/ttyS0 to /dev/ttyS127), then the device paths of the serial lines that
// exist on this machine: USB adapters (ttyUSB*, ttyACM*), their stable names under serial/by-id,
// and the ttyS* ports that a real UART stands behind. The folders are those of the system unless
// given.
std::vector<wxString> OfferedPortNames(const wxString& deviceFolder = "/dev",
                                       const wxString& ttyClassFolder = "/sys/class/tty");
