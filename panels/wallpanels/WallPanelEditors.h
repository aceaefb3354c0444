#pragma once

#include <cstdint>

class CBaseControl;
class CBaseControlPanel;
class CDevice;

// What the Gir and Vyb editors look up alike.

// The first of the editor's controls bound to the device-level code; null for a code no control carries.
CBaseControl* pcFindWallPanelControl(const CBaseControlPanel& cEditor, int32_t lCode);
// The highlight of the panel's maker: Kob, Qov, Nuv and Fum each their own, white for any other.
uint32_t ulWallPanelMakerHighlight(const CDevice& cPanel);
