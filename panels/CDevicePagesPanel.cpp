#include "panels/CDevicePagesPanel.h"

#include "devices/CDevice.h"

CDevicePagesPanel::CDevicePagesPanel(CDevice* pcDevice, CCore* pcCore, uint32_t ulFirstPage)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice), m_ulCurrentPage(ulFirstPage)
{
}

void CDevicePagesPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    vUpdateMeterLayers();
}

CXPString CDevicePagesPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
