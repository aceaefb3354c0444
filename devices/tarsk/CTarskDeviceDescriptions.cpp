// How a Tarsk device describes itself in words: the information block of its System page.
#include "devices/tarsk/CTarskDevice.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t SERIAL_NUMBER_OFFSET = 72;
constexpr uint32_t NO_SERIAL_NUMBER = 0xFFFFFFFF;
} // namespace

CXPString CTarskDevice::strGetDeviceInfoText() const
{
    uint32_t ulSerial = 0;
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + SERIAL_NUMBER_OFFSET, 4);
    const uint8_t* pucMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    char achSerial[40] = "\n";
    if (ulSerial != 0 && ulSerial != NO_SERIAL_NUMBER)
        std::snprintf(achSerial, sizeof achSerial, "Serial Number : %u\n", ulSerial);
    char achText[400];
    std::snprintf(achText, sizeof achText,
                  "%sMAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\nMessage Error Count : %u\n",
                  achSerial, pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1],
                  pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], m_cDeviceInfo.ulSampleRate, ulVersion / 10000000,
                  ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000, m_ulMeterStatus);
    return achText;
}
