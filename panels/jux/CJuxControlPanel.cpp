#include "panels/jux/CJuxControlPanel.h"

#include "devices/jux/CJuxDevice.h"

CJuxControlPanel::CJuxControlPanel(CJuxDevice* pcDevice, CCore* pcCore)
    : CDevicePagesPanel(pcDevice, pcCore, PAGE_INPUTS,
                        CPresetList{PAGE_PRESETS, CJuxDevice::CODE_PRESET_LIST, CJuxDevice::NUM_PRESETS})
{
}
