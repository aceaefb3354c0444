// What the device's control panel asks of it beyond parameter values: its model's options and the lines of
// its information frame.
#include "devices/rav/CRavDevice.h"

#include <algorithm>
#include <cstdio>

namespace
{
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
    const uint8_t* pucMAC = m_cMACAddress.data();
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    char achText[320];
    std::snprintf(achText, sizeof achText,
                  "IP : %s\nMAC : %d:%d:%d:%d:%d:%d / %02X:%02X:%02X:%02X:%02X:%02X\nSample Rate : %u\n"
                  "Firmware Version : %u.%u.%u.%u\n",
                  m_strIPAddress.c_str(), pucMAC[0], pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], pucMAC[0],
                  pucMAC[1], pucMAC[2], pucMAC[3], pucMAC[4], pucMAC[5], m_cDeviceInfo.ulSampleRate,
                  ulVersion / 10000000, ulVersion % 10000000 / 100000, ulVersion % 100000 / 1000, ulVersion % 1000);
    return achText;
}
