/*
 * Gives the device layer the configured serial port's name as 7-bit text.
 */
#include "app/run/portname.h"

#include "app/settings/appsettings.h"

std::string ConfiguredPortName()
{
    return AppSettings.serialPort.ToAscii('_').data();
}
