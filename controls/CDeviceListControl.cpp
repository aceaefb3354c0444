/*
 * Shows the names of the devices its owner added and hands out the one on the selected row.
 */
#include "controls/CDeviceListControl.h"

#include "devices/CDevice.h"

CDeviceListControl::CDeviceListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                       const CControlBinding& cBinding, uint32_t ulStyle)
    : CRowSelectListControl(pcOwner, cRect, cBinding, ulStyle)
{
    m_cSelectedRowColour = CXPColour{255, 129, 27, 80};
}

CXPString CDeviceListControl::strGetRowText(uint32_t ulRow)
{
    return ulRow < m_vecDevices.size() ? m_vecDevices[ulRow]->m_strName : CXPString();
}

CDevice* CDeviceListControl::pcGetSelectedDevice() const
{
    // The selected index can outlast the devices, as vClear does not reset it, hence the bound
    // check.
    return m_ulSelectedRow < m_vecDevices.size() ? m_vecDevices[m_ulSelectedRow] : nullptr;
}
