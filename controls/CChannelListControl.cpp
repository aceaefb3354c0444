/*
 * Keeps device channels as two parallel vectors filled by vAddChannel and turns the row selected
 * in the base list into a device and a channel.
 */
#include "controls/CChannelListControl.h"

#include "devices/CDevice.h"

CChannelListControl::CChannelListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                         const CControlBinding& cBinding, uint32_t ulStyle)
    : CRowSelectListControl(pcOwner, cRect, cBinding, ulStyle)
{
    m_cSelectedRowColour = CXPColour{255, 129, 27, 80};
}

CXPString CChannelListControl::strGetRowText(uint32_t ulRow)
{
    if (ulRow >= m_vecDevices.size())
        return CXPString();
    // The pointer is stored, not owned, and is followed at each call: a device must outlive its
    // row, or vClear must come first.
    CDevice* pcDevice = m_vecDevices[ulRow];
    return CXPString(pcDevice->m_strName.strGetString() + " - " +
                     pcDevice->strGetChannelName(static_cast<uint32_t>(m_vecChannels[ulRow])).strGetString());
}

void CChannelListControl::vClear()
{
    // The selected index stays as it is; the getters' bounds checks cover an emptied list.
    m_vecDevices.clear();
    m_vecChannels.clear();
}

void CChannelListControl::vAddChannel(CDevice* pcDevice, int32_t lChannel)
{
    m_vecDevices.push_back(pcDevice);
    m_vecChannels.push_back(lChannel);
}

CDevice* CChannelListControl::pcGetSelectedDevice() const
{
    return m_ulSelectedRow < m_vecDevices.size() ? m_vecDevices[m_ulSelectedRow] : nullptr;
}

int32_t CChannelListControl::ulGetSelectedChannel() const
{
    return m_ulSelectedRow < m_vecChannels.size() ? m_vecChannels[m_ulSelectedRow] : 0;
}
