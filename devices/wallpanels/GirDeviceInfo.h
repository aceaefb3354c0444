#pragma once

#include "devices/wallpanels/WallPanelDeviceInfo.h"

// The 108 bytes of a Gir panel's device information: two display time-outs, then the network settings at 92.
class GirDeviceInfo : public CWallPanelDeviceInfo<108, 92>
{
public:
    uint32_t ulGetPanelFlags() const { return ulGetWord(80); }
    uint32_t ulGetScreensaverTimeout() const { return ulGetWord(84); }
    uint32_t ulGetDisplayOffTimeout() const { return ulGetWord(88); }
};
