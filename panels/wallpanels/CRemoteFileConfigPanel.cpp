#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "core/CCore.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include <algorithm>

void CRemoteFileConfigPanel::vRefreshControls()
{
    // The editor has no controls yet; they arrive with its own construction.
}

void CRemoteFileConfigPanel::vRemoveDeviceFromGainItems(uint32_t ulDeviceID)
{
    for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : m_pcCore->cGetRemoteFile().m_vPages)
    {
        auto* pcBasic = dynamic_cast<CRemoteFileBasicPage*>(pcPage.get());
        if (pcBasic == nullptr)
            continue;
        for (const std::unique_ptr<CRemoteControlItemData>& pcItem : pcBasic->m_vItems)
            if (auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcItem.get()))
                std::erase_if(pcGains->m_vGains, [ulDeviceID](const CGainTarget& cTarget)
                              { return bIsMACZero(cTarget.m_cMAC) && cTarget.ulGetDeviceID() == ulDeviceID; });
    }
}
