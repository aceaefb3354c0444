#include "panels/tarsk/CTarskControlPanel.h"

#include "controls/CMokPresetControl.h"
#include "devices/tarsk/CTarskDevice.h"

namespace
{
constexpr uint32_t NUM_PRESETS = 30;
constexpr int32_t PRESET_LIST_CODE = 16;
} // namespace

CTarskControlPanel::CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
    // Below the Presets page's row of preset buttons.
    const CXPRect cListRect{12, 200, 312, 450};
    m_pcPresetList = pcAddControl(
        std::make_unique<CMokPresetControl>(this, cListRect,
                                            CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID),
                                                            CControlBinding::CHANNEL_DEVICE, 0, PRESET_LIST_CODE, 0, 0),
                                            NUM_PRESETS, 0));
    m_pcPresetList->vSetVisible(false);
}

void CTarskControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    m_pcPresetList->vSetVisible(ulPage == PAGE_PRESETS);
    vUpdateMeterLayers();
}

void CTarskControlPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_pcPresetList->vBeginEdit();
}

CXPString CTarskControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
