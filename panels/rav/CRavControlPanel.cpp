#include "panels/rav/CRavControlPanel.h"

#include "devices/rav/CRavDevice.h"

CRavControlPanel::CRavControlPanel(CRavDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
}

void CRavControlPanel::vSetPage(uint32_t ulPage)
{
    m_ulCurrentPage = ulPage;
    vUpdateMeterLayers();
}

CXPString CRavControlPanel::strGetTitle()
{
    return m_pcDevice->m_strName;
}
