#include "panels/mok/CMokControlPanel.h"

#include "devices/mok/CMokDevice.h"

CMokControlPanel::CMokControlPanel(CMokDevice* pcDevice, CCore* pcCore)
    : CDevicePagesPanel(pcDevice, pcCore, PAGE_MAIN,
                        CPresetList{PAGE_PRESETS, CMokDevice::CODE_PRESET_LIST, CMokDevice::NUM_PRESETS})
{
}
