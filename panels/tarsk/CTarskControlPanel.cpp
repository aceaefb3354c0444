#include "panels/tarsk/CTarskControlPanel.h"

#include "devices/tarsk/CTarskDevice.h"

namespace
{
constexpr uint32_t NUM_PRESETS = 30;
constexpr int32_t PRESET_LIST_CODE = 16;
} // namespace

CTarskControlPanel::CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore)
    : CDevicePagesPanel(pcDevice, pcCore, PAGE_MAIN, CPresetList{PAGE_PRESETS, PRESET_LIST_CODE, NUM_PRESETS})
{
}
