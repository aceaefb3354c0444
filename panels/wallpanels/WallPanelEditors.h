#pragma once

#include "core/CXPRect.h"

#include <cstdint>

class CBaseControl;
class CBaseControlPanel;
class CDevice;

// What the wall-panel editors look up and measure alike.

// The first of the editor's controls bound to the device-level code; null for a code no control carries.
CBaseControl* pcFindWallPanelControl(const CBaseControlPanel& cEditor, int32_t lCode);
// The highlight of the panel's maker: Kob, Qov, Nuv and Fum each their own, white for any other.
uint32_t ulWallPanelMakerHighlight(const CDevice& cPanel);
// The band of the height over the control's width, ending at its top, where its caption goes.
CXPRect cWallPanelHeaderRow(const CBaseControl* pcControl, int32_t lHeight);
