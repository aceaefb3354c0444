// What the device's control panel asks of it beyond parameter values: its model's options and the lines of
// its information frame.
#include "devices/rav/CRavDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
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
    uint32_t ulSerial = 0;
    std::memcpy(&ulSerial, m_cDeviceStatus.data() + m_cDeviceStatus.size() - 4, 4);
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    return CXPString(strDescribeUnit(
        m_strIPAddress, m_cDeviceInfo.ucMAC, m_cDeviceInfo.ulSampleRate, ulVersion, ulSerial,
        ulVersion >= FIRST_VERSION_WITH_ERROR_COUNT ? std::optional<uint32_t>(m_ulMeterStatus) : std::nullopt));
}
