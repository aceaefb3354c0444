#include "panels/mok/CMokControlPanel.h"

#include "devices/mok/CMokDevice.h"

CMokControlPanel::CMokControlPanel(CMokDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
}

void CMokControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    vUpdateMeterLayers();
}

CXPString CMokControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
