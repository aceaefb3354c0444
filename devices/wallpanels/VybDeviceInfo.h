#pragma once

#include "devices/wallpanels/WallPanelDeviceInfo.h"

// The 116 bytes of a Vyb panel's device information.
class VybDeviceInfo : public CWallPanelDeviceInfo<116>
{
public:
    static constexpr size_t DISPLAY_SETTINGS_OFFSET = 84;
    static constexpr size_t DISPLAY_SETTINGS_SIZE = 20;
    static constexpr size_t IP_CONFIG_OFFSET = 104;
    static constexpr size_t IP_CONFIG_SIZE = 6;
    // Word offsets.
    static constexpr size_t LOCK_FLAGS = 80;
    static constexpr size_t SCREENSAVER_TIMEOUT = 84;
    static constexpr size_t DISPLAY_OFF_TIMEOUT = 88;
    static constexpr size_t ORIENTATION = 92;
    static constexpr size_t BEZEL_COLOUR = 96;
    // Byte offsets.
    static constexpr size_t BEZEL_FOLLOWS_PANE = 100;
    static constexpr size_t DAYLIGHT_SAVING = 101;
    static constexpr size_t DAYLIGHT_SAVING_REGION = 102;
    static constexpr size_t BEZEL_OFF_TIMEOUT = 103;
    static constexpr size_t ADDRESS_MODE = 104;
    static constexpr size_t PREFIX_LENGTH = 109;
    static constexpr size_t MAC_OFFSET = 52;

    // Display time-outs of 10 seconds, a white bezel, daylight-saving region 1, bezel off after 10 seconds.
    VybDeviceInfo()
    {
        vSetWord(SCREENSAVER_TIMEOUT, 10);
        vSetWord(DISPLAY_OFF_TIMEOUT, 10);
        vSetWord(BEZEL_COLOUR, 0xFFFFFFFF);
        m_achBytes[DAYLIGHT_SAVING_REGION] = 1;
        m_achBytes[BEZEL_OFF_TIMEOUT] = 10;
    }

    uint32_t ulGetBezelColour() const { return ulGetWord(BEZEL_COLOUR); }
    uint8_t ucGetByte(size_t ulOffset) const { return m_achBytes[ulOffset]; }
    void vSetByte(size_t ulOffset, uint8_t ucValue) { m_achBytes[ulOffset] = ucValue; }
    // 1 a static address, 0 from DHCP.
    uint8_t ucGetAddressMode() const { return m_achBytes[ADDRESS_MODE]; }
    IPv4Address cGetIPAddress() const
    {
        IPv4Address cAddress{};
        std::copy_n(m_achBytes.begin() + 105, cAddress.size(), cAddress.begin());
        return cAddress;
    }
    void vSetIPAddress(const IPv4Address& cAddress) { std::copy(cAddress.begin(), cAddress.end(), &m_achBytes[105]); }
    uint8_t ucGetPrefixLength() const { return m_achBytes[PREFIX_LENGTH]; }
    void vSetPrefixLength(uint8_t ucLength) { m_achBytes[PREFIX_LENGTH] = ucLength; }
};
