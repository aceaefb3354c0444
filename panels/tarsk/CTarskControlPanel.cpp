#include "panels/tarsk/CTarskControlPanel.h"

#include "devices/tarsk/CTarskDevice.h"

CTarskControlPanel::CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
}

void CTarskControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    vUpdateMeterLayers();
}

CXPString CTarskControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
