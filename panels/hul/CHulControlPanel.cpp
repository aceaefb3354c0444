#include "panels/hul/CHulControlPanel.h"

#include "devices/hul/CHulDevice.h"

CHulControlPanel::CHulControlPanel(CHulDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
}

void CHulControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    vUpdateMeterLayers();
}

CXPString CHulControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
