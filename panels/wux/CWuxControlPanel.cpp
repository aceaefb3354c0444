#include "panels/wux/CWuxControlPanel.h"

#include "devices/wux/CWuxDevice.h"

CWuxControlPanel::CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
    m_alSelectedEQBand.fill(-1);
    m_alHighlightedEQFilter.fill(-1);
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
    vUpdateMeterLayers();
}

CXPString CWuxControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
