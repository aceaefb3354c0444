#include "panels/wux/CWuxControlPanel.h"

#include "controls/CMokPresetControl.h"
#include "devices/wux/CWuxDevice.h"

namespace
{
constexpr int32_t PRESET_LIST_CODE = 19;
} // namespace

CWuxControlPanel::CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
    m_alSelectedEQBand.fill(-1);
    m_alHighlightedEQFilter.fill(-1);
    // Below the Presets page's row of preset buttons.
    const CXPRect cListRect{12, 200, 312, 450};
    m_pcPresetList = pcAddControl(
        std::make_unique<CMokPresetControl>(this, cListRect,
                                            CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID),
                                                            CControlBinding::CHANNEL_DEVICE, 0, PRESET_LIST_CODE, 0, 0),
                                            CWuxDevice::NUM_PRESETS, 0));
    m_pcPresetList->vSetVisible(false);
}

void CWuxControlPanel::vSelectEQBand(int32_t lChannel, int32_t lPosition)
{
    if (lChannel >= 0 && static_cast<size_t>(lChannel) < m_alSelectedEQBand.size())
        m_alSelectedEQBand[static_cast<size_t>(lChannel)] = lPosition;
}

void CWuxControlPanel::vSetSelectedEQFilter(int32_t lChannel, int32_t lPosition)
{
    if (lChannel >= 0 && static_cast<size_t>(lChannel) < m_alHighlightedEQFilter.size())
        m_alHighlightedEQFilter[static_cast<size_t>(lChannel)] = lPosition;
}

int32_t CWuxControlPanel::lGetSelectedEQBand(int32_t lChannel) const
{
    if (lChannel < 0 || static_cast<size_t>(lChannel) >= m_alSelectedEQBand.size())
        return -1;
    return m_alSelectedEQBand[static_cast<size_t>(lChannel)];
}

int32_t CWuxControlPanel::lGetHighlightedEQFilter(int32_t lChannel) const
{
    if (lChannel < 0 || static_cast<size_t>(lChannel) >= m_alHighlightedEQFilter.size())
        return -1;
    return m_alHighlightedEQFilter[static_cast<size_t>(lChannel)];
}

void CWuxControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    m_pcPresetList->vSetVisible(ulPage == PAGE_PRESETS);
    vUpdateMeterLayers();
}

void CWuxControlPanel::vBeginPresetRename()
{
    if (m_ulCurrentPage == PAGE_PRESETS)
        m_pcPresetList->vBeginEdit();
}

CXPString CWuxControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
