#include "panels/wux/CWuxControlPanel.h"

#include "devices/wux/CWuxDevice.h"

namespace
{
constexpr int32_t PRESET_LIST_CODE = 19;
} // namespace

CWuxControlPanel::CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore)
    : CDevicePagesPanel(pcDevice, pcCore, PAGE_INPUT_PROC, {PAGE_PRESETS, PRESET_LIST_CODE, CWuxDevice::NUM_PRESETS})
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
