// The small operations the panel and the core ask of a Wux device: its state, the read's progress and going
// offline.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "panels/wux/CWuxControlPanel.h"

void CWuxDevice::vGoOffline()
{
    CDSPDevice::vGoOffline();
    vRedrawPanelIfOpen();
}

void CWuxDevice::vLoadProgressStep()
{
    CDevice::vLoadProgressStep();
    vReportLoadProgress(CODE_LOAD_PROGRESS);
}

bool CWuxDevice::bIsOutputFIREnabled(uint32_t ulOutput) const
{
    return ulOutput < WuxProcObjs::NUM_OUTPUTS && (m_cMemoryInfo.ucFIROutputMask & (1u << ulOutput)) != 0;
}

bool CWuxDevice::bIsOutputDBLimiterEnabled(uint32_t ulOutput) const
{
    return ulOutput < WuxProcObjs::NUM_OUTPUTS && m_cProcObjs.m_acOutputs[ulOutput].m_cLimiter.bIsEnabled();
}
