#pragma once

#include <cstdint>

// Where a wall-panel family's editor binds its network settings: "Advanced", "DHCP", "IP : ", "Subnet Mask : " and
// "Apply". The settings are edited alike in every family (WallPanelEditorCommands.h).
struct CWallPanelNetworkCodes
{
    int32_t lAdvanced;
    int32_t lDhcp;
    int32_t lAddress;
    int32_t lPrefix;
    int32_t lApply;
};
