/*
 * Presents three arrays of source selects as one numbered list and gives them defaults by sending
 * each object control messages.
 */
#include "devices/wux/WuxSourceSelects.h"

#include "devices/wux/WuxCodes.h"

namespace
{
constexpr int32_t PARAMETER_MODE = 1;
constexpr int32_t DEFAULT_MODE = 6;
constexpr uint32_t DEFAULT_SOURCES = 8;

template <size_t N> void vSetDefaults(std::array<CSourceSelectObj, N>& acGroup)
{
    // In the group of 16, entries 8 to 15 get no message and stay as they were.
    for (uint32_t ulSelect = 0; ulSelect < DEFAULT_SOURCES; ++ulSelect)
    {
        CControlMessage cChange;
        cChange.m_lParameter = WuxCodes::SELECT_SOURCE;
        cChange.m_lValue = static_cast<int32_t>(ulSelect);
        acGroup[ulSelect].pcSetParameter(cChange, false);
        cChange.m_lParameter = PARAMETER_MODE;
        cChange.m_lValue = DEFAULT_MODE;
        acGroup[ulSelect].pcSetParameter(cChange, false);
    }
}
} // namespace

CSourceSelectObj* WuxSourceSelects::pcEntry(uint32_t ulEntry)
{
    // Each group passed over takes its size off the index: entry 20 becomes 12, then 4, and so
    // names m_acGroup3[4]; 32 ends as 16, past the group, and gives null.
    if (ulEntry < m_acGroup1.size())
        return &m_acGroup1[ulEntry];
    ulEntry -= static_cast<uint32_t>(m_acGroup1.size());
    if (ulEntry < m_acGroup2.size())
        return &m_acGroup2[ulEntry];
    ulEntry -= static_cast<uint32_t>(m_acGroup2.size());
    return ulEntry < m_acGroup3.size() ? &m_acGroup3[ulEntry] : nullptr;
}

void vSetDefaultSourceSelects(WuxSourceSelects& cSelects)
{
    vSetDefaults(cSelects.m_acGroup1);
    vSetDefaults(cSelects.m_acGroup2);
    vSetDefaults(cSelects.m_acGroup3);
}
