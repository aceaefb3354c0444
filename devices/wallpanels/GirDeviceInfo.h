#pragma once

#include "devices/wallpanels/WallPanelDeviceInfo.h"

// The 108 bytes of a Gir panel's device information.
class GirDeviceInfo : public CWallPanelDeviceInfo<108>
{
public:
    static constexpr size_t DISPLAY_SETTINGS_OFFSET = 84;
    static constexpr size_t DISPLAY_SETTINGS_SIZE = 8;
    static constexpr size_t IP_CONFIG_OFFSET = 92;
    static constexpr size_t IP_CONFIG_SIZE = 6;

    // Display time-outs of 10 seconds, everything else zero.
    GirDeviceInfo()
    {
        vSetWord(84, 10);
        vSetWord(88, 10);
    }

    uint32_t ulGetPanelFlags() const { return ulGetWord(80); }
    uint32_t ulGetScreensaverTimeout() const { return ulGetWord(84); }
    uint32_t ulGetDisplayOffTimeout() const { return ulGetWord(88); }
    // 1 a static address, 0 from DHCP.
    uint8_t ucGetAddressMode() const { return m_achBytes[92]; }
    void vSetAddressMode(uint8_t ucMode) { m_achBytes[92] = ucMode; }
    IPv4Address cGetIPAddress() const
    {
        IPv4Address cAddress{};
        std::copy_n(&m_achBytes[93], cAddress.size(), cAddress.begin());
        return cAddress;
    }
    void vSetIPAddress(const IPv4Address& cAddress) { std::copy(cAddress.begin(), cAddress.end(), &m_achBytes[93]); }
    uint8_t ucGetPrefixLength() const { return m_achBytes[97]; }
    void vSetPrefixLength(uint8_t ucLength) { m_achBytes[97] = ucLength; }
};
