/*
 * Connects the wall panels, which are the Gir and Vyb devices in the device list, with the rest of
 * the document. Gains reports go out to the panels, and items coming from a panel are handed to
 * the other devices. Both paths normally run through the main thread's queue, so that no second
 * device mutex is taken under one already held. The remaining methods keep the panels' items in
 * step when a device's MAC is assigned or a device is removed.
 */
#include "core/CCore.h"

#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/CPlatformServices.h"

#include <vector>

namespace
{
void vQueueGainsReport(const std::vector<std::unique_ptr<CDevice>>& cDevices, const std::vector<uint8_t>& vecReport)
{
    const auto ulLength = static_cast<uint32_t>(vecReport.size());
    // Devices that are neither of the two panel types match no cast and are passed over.
    for (const std::unique_ptr<CDevice>& pcDevice : cDevices)
    {
        if (auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get()))
            pcGir->vSendControlPanelGainsMessage(ulLength, vecReport.data());
        else if (auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get()))
            pcVyb->vSendControlPanelGainsMessage(ulLength, vecReport.data());
    }
}
} // namespace

void CCore::vSendGainsToWallPanels(uint32_t ulLength, const uint8_t* pchPayload)
{
    // The bytes are copied because the posted job runs after this call has returned, when the
    // caller's buffer may be gone.
    std::vector<uint8_t> vecReport(pchPayload, pchPayload + ulLength);
    // With no main thread queue to post to, the report is sent at once on the calling thread.
    if (cGetPlatformServices().pcMainThreadQueue == nullptr)
    {
        vQueueGainsReport(m_cDevices, vecReport);
        return;
    }
    // Taking a wall panel's mutex while a processor's is held could deadlock against a wall panel's handler
    // that passes an item on to that processor.
    cMainThreadQueue().vPost(
        [vecReport = std::move(vecReport)]
        {
            // The core is looked up when the job runs, not when it is posted, so a job that
            // outlives the core does nothing.
            if (g_pcCore != nullptr)
                vQueueGainsReport(g_pcCore->cGetDevices(), vecReport);
        });
}

void CCore::vPassWallPanelItem(std::vector<uint8_t> achItem)
{
    vPostToMainThread([this, achItem = std::move(achItem)] { vDispatchWallPanelItem(achItem); });
}

void CCore::vDispatchWallPanelItem(const std::vector<uint8_t>& achItem)
{
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        // Wall panels are skipped, so an item is not handed back to the panel it came from or to
        // another one.
        const EDeviceFamily eFamily = eGetDeviceFamily(pcDevice->m_ulDeviceType);
        if (eFamily == EDeviceFamily::Gir || eFamily == EDeviceFamily::Vyb)
            continue;
        {
            // The inner block ends this lock before the held link work runs below.
            CDeviceLock cLock(pcDevice->m_cMutex);
            pcDevice->vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(achItem.size()), achItem.data());
        }
        // Its changes reach the linked devices once it is released: the main thread never holds two.
        vRunHeldLinkWork();
    }
}

void CCore::vAssignWallPanelTargetMAC(uint32_t ulDeviceID, const MACAddress& cMAC)
{
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        if (auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get()))
            pcGir->vAssignItemTargetMAC(ulDeviceID, cMAC);
        else if (auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get()))
            pcVyb->vAssignItemTargetMAC(ulDeviceID, cMAC);
    }
}

void CCore::vRemoveDeviceFromWallPanels(const CDevice& cDevice)
{
    // Every panel is cleaned before anyone is told: the list must not change under the walk while a message is up.
    size_t ulPanelsCleaned = 0;
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
    {
        // Only a panel that really lost something has its editor updated and is counted.
        bool bRemoved = false;
        if (auto* pcGir = dynamic_cast<CGirDevice*>(pcDevice.get()))
        {
            bRemoved = pcGir->bRemoveDeviceFromItems(cDevice.m_ulDeviceID);
            if (bRemoved)
                pcGir->vUpdateEditor(true);
        }
        else if (auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get()))
        {
            bRemoved = pcVyb->bRemoveDeviceFromPanes(cDevice.m_ulDeviceID);
            if (bRemoved)
                pcVyb->vUpdateEditor(true);
        }
        if (bRemoved)
            ++ulPanelsCleaned;
    }
    // Once for each wall panel that lost targets.
    for (size_t ulPanel = 0; ulPanel < ulPanelsCleaned; ++ulPanel)
        bShowMessageBox("The controls for this device will be removed from all remote panels", 0);
    // The configuration panel keeps gain items of its own, outside the device list, so the walk
    // above does not reach them.
    m_pcRemoteFileConfigPanel->vRemoveDeviceFromGainItems(cDevice);
    if (m_pcCurrentMainPanel == m_pcRemoteFileConfigPanel.get())
    {
        m_pcRemoteFileConfigPanel->vRefreshControls();
        vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    }
}
