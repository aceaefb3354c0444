/*
 * Formats a unit's identity and state as one text of several lines, with the serial number check
 * choosing between a serial number line and a blank one.
 */
#include "devices/UnitInfoText.h"

#include <cstdio>

namespace
{
constexpr uint32_t NO_SERIAL_NUMBER = 0xFFFFFFFF;
} // namespace

bool bHasSerialNumber(uint32_t ulSerialNumber)
{
    return ulSerialNumber != 0 && ulSerialNumber != NO_SERIAL_NUMBER;
}

std::string strDescribeUnitSerialFirst(const uint8_t* pucMAC, uint32_t ulSampleRate, uint32_t ulFirmwareVersion,
                                       uint32_t ulSerialNumber, uint32_t ulErrorCount)
{
    const uint32_t ulVersion = ulFirmwareVersion;
    // Stays as it is when there is no serial number, so the text has the same number of lines
    // either way.
    char achSerial[40] = "\n";
    if (bHasSerialNumber(ulSerialNumber))
        std::snprintf(achSerial, sizeof achSerial, "Serial Number : %u\n", ulSerialNumber);
    char achText[400];
    // The version is packed in decimal, three digits for the last part and two for each middle
    // one: 10203004 prints as 1.2.3.4.
    std::snprintf(achText, sizeof achText,
                  "%sMAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\nMessage Error Count : %u\n",
                  achSerial, pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1],
                  pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], ulSampleRate, ulVersion / 10000000,
                  ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000, ulErrorCount);
    return achText;
}
