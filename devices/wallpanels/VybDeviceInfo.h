#pragma once

#include "devices/wallpanels/WallPanelDeviceInfo.h"

// The 116 bytes of a Vyb panel's device information: display settings, then the network settings at 104.
class VybDeviceInfo : public CWallPanelDeviceInfo<116, 104>
{
public:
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
    static constexpr size_t ADDRESS_MODE = IP_CONFIG_OFFSET;
    static constexpr size_t PREFIX_LENGTH = IP_CONFIG_OFFSET + 5;

    // A white bezel, daylight-saving region 1, bezel off after 10 seconds.
    VybDeviceInfo()
    {
        vSetWord(BEZEL_COLOUR, 0xFFFFFFFF);
        m_achBytes[DAYLIGHT_SAVING_REGION] = 1;
        m_achBytes[BEZEL_OFF_TIMEOUT] = 10;
    }

    uint32_t ulGetBezelColour() const { return ulGetWord(BEZEL_COLOUR); }
    uint8_t ucGetByte(size_t ulOffset) const { return m_achBytes[ulOffset]; }
    void vSetByte(size_t ulOffset, uint8_t ucValue) { m_achBytes[ulOffset] = ucValue; }
};
