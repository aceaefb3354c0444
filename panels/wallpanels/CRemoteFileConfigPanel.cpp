#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include "controls/CRemotePageListControl.h"
#include "controls/CUserListControl.h"
#include "core/CCore.h"
#include "core/CoreMethods.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "panels/DrawingPrimitives.h"

#include <algorithm>
#include <memory>

CRemoteFileConfigPanel::CRemoteFileConfigPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
{
    const int32_t lLeft = ulScale(20);
    m_pcUserList = pcAddControl(std::make_unique<CUserListControl>(
        this, CXPRect{lLeft, ulScale(20), lLeft + ulScale(300), ulScale(120)},
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_USER, 0, 0), 0));
    m_pcPageList = pcAddControl(std::make_unique<CRemotePageListControl>(
        this, CXPRect{lLeft, ulScale(140), lLeft + ulScale(300), ulScale(240)},
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_PAGE, 0, 0), 0));
    for (CScrollableListControl* pcList :
         {static_cast<CScrollableListControl*>(m_pcUserList), static_cast<CScrollableListControl*>(m_pcPageList)})
        pcList->vSetSelectedRowColour(pcCore->ulGetAccentColour());
}

void CRemoteFileConfigPanel::vRefreshControls()
{
    // The lists read the remote file whenever they draw; nothing is held to refill.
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
