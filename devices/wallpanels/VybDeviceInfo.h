#pragma once

#include "devices/wallpanels/WallPanelDeviceInfo.h"

// The 116 bytes of a Vyb panel's device information.
class VybDeviceInfo : public CWallPanelDeviceInfo<116>
{
public:
    static constexpr size_t DISPLAY_SETTINGS_OFFSET = 84;
    static constexpr size_t DISPLAY_SETTINGS_SIZE = 20;

    // Display time-outs of 10 seconds, a white bezel, daylight-saving region 1, bezel off after 10 seconds.
    VybDeviceInfo()
    {
        vSetWord(84, 10);
        vSetWord(88, 10);
        vSetWord(96, 0xFFFFFFFF);
        m_achBytes[102] = 1;
        m_achBytes[103] = 10;
    }

    uint32_t ulGetBezelColour() const { return ulGetWord(96); }
};
