#pragma once

#include <cstdint>
#include <string>

// Whether a unit reports a serial number: 0 and all ones mean it has none.
bool bHasSerialNumber(uint32_t ulSerialNumber);

// The information frame of the Jux and Tarsk System pages: the serial number line (an empty line when the unit has
// none: 0 or all ones), the MAC address (decimal, then hexadecimal), the sample rate, the firmware version and the
// message error count. Each line ends in a newline.
std::string strDescribeUnitSerialFirst(const uint8_t* pucMAC, uint32_t ulSampleRate, uint32_t ulFirmwareVersion,
                                       uint32_t ulSerialNumber, uint32_t ulErrorCount);
