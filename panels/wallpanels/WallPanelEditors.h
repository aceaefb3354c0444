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

// How the second button of a pair beside or under a list is sized: its own size, the first button's height with
// its own width, or the first button's size.
enum class EPairSize
{
    OWN,
    FIRST_HEIGHT,
    FIRST_SIZE
};
// Both under the list, 5 below it: the first right-aligned 5 left of the list's middle, the second from 5 right of
// it.
void vPlacePairUnder(const CBaseControl& cList, CBaseControl& cFirst, CBaseControl& cSecond, EPairSize eSecond);
// Both 5 right of the list: the first ending 5 above the list's middle, the second from 5 below it.
void vPlacePairBeside(const CBaseControl& cList, CBaseControl& cFirst, CBaseControl& cSecond, EPairSize eSecond);
