/*
 * Keeps the preset list's visibility in step with the current page: the constructor builds the
 * list and sets it for the first page, and each vSetPage sets it again, so that renaming can rely
 * on the same page test.
 */
#include "panels/CDevicePagesPanel.h"

#include "controls/CMokPresetControl.h"
#include "devices/CDevice.h"

CDevicePagesPanel::CDevicePagesPanel(CDevice* pcDevice, CCore* pcCore, uint32_t ulFirstPage,
                                     const CPresetList& cPresets)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice), m_ulPresetsPage(cPresets.ulPage), m_ulCurrentPage(ulFirstPage)
{
    // Below the presets page's row of preset buttons.
    const CXPRect cListRect{12, 200, 312, 450};
    m_pcPresetList = pcAddControl(
        std::make_unique<CMokPresetControl>(this, cListRect,
                                            CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID),
                                                            CControlBinding::CHANNEL_DEVICE, 0, cPresets.lCode, 0, 0),
                                            cPresets.ulPresets, 0));
    m_pcPresetList->vSetVisible(ulFirstPage == m_ulPresetsPage);
}

void CDevicePagesPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    m_pcPresetList->vSetVisible(ulPage == m_ulPresetsPage);
    // Runs last, when the stored page and the list's visibility already describe the new page.
    vUpdateMeterLayers();
}

void CDevicePagesPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == m_ulPresetsPage)
        m_pcPresetList->vBeginEdit();
}

CXPString CDevicePagesPanel::strGetTitle()
{
    // Read from the device at each call, so no copy here can go stale.
    return m_pcDevice->m_strName;
}
