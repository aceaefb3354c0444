#include "panels/wux/CWuxControlPanel.h"

#include "devices/wux/CWuxDevice.h"

CWuxControlPanel::CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore)
    : CBaseControlPanel(pcCore), m_pcDevice(pcDevice)
{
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
