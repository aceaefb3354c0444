// What the device's control panel asks of it beyond parameter values: its model's options and the lines of
// its information frame.
#include "devices/rav/CRavDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t NO_SERIAL_NUMBER = 0xFFFFFFFF;
// Firmware 0.6.0.303.
constexpr uint32_t FIRST_VERSION_WITH_ERROR_COUNT = 600303;

bool bIsOneOf(uint32_t ulType, std::initializer_list<uint32_t> cTypes)
{
    return std::find(cTypes.begin(), cTypes.end(), ulType) != cTypes.end();
}
} // namespace

bool CRavDevice::bHasInputModeSelect() const
{
    return bIsOneOf(m_ulDeviceType, {201, 202, 217, 218, 220});
}

bool CRavDevice::bHasOutputModeSelect() const
{
    return bIsOneOf(m_ulDeviceType, {201, 217, 218});
}

CXPString CRavDevice::strGetDeviceInfoText() const
{
    const uint8_t* pucMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    std::string strText = "IP : " + m_strIPAddress + "\n";
    char achLine[128];
    std::snprintf(achLine, sizeof achLine,
                  "MAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\n",
                  pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0], pucMAC[1], pucMAC[2],
                  pucMAC[3], pucMAC[4], pucMAC[5], m_cDeviceInfo.ulSampleRate, ulVersion / 10000000,
                  ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000);
    strText += achLine;
    uint32_t ulSerial = 0;
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + m_cDeviceStatus.size() - 4, 4);
    if (ulSerial != 0 && ulSerial != NO_SERIAL_NUMBER)
    {
        std::snprintf(achLine, sizeof achLine, "Serial Number : %u\n", ulSerial);
        strText += achLine;
    }
    if (ulVersion >= FIRST_VERSION_WITH_ERROR_COUNT)
    {
        std::snprintf(achLine, sizeof achLine, "Message Error Count : %u\n", m_ulMeterStatus);
        strText += achLine;
    }
    return strText;
}
