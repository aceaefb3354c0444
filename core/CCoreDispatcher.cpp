#include "core/CCore.h"

#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "devices/BlockCodes.h"
#include "devices/CDevice.h"
#include "panels/CBaseControlPanel.h"
#include "platform/CPlatformServices.h"

#include <algorithm>

namespace
{
constexpr int32_t FIRST_CORE_METHOD = 1;
constexpr int32_t LAST_CORE_METHOD = 102;

// Without a window system there is no other thread to hand work to.
bool bOnMainThread()
{
    const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    return pcQueue == nullptr || pcQueue->bIsMainThread();
}

// Requests that are applied even when they carry the current value: they trigger something on the unit or
// select what the editor shows (device-level codes 1000 and 1001 pick the equaliser band).
bool bIsAlwaysForwarded(const CControlMessage& cMessage)
{
    if (cMessage.m_lObject == 16 && (cMessage.m_lParameter == 13 || cMessage.m_lParameter == 14))
        return true;
    if (cMessage.m_lObject == 4 && cMessage.m_lParameter == 6)
        return true;
    return cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE &&
           (cMessage.m_lParameter == 1000 || cMessage.m_lParameter == 1001);
}

// Whether applying the request would change anything, judged against the device's current answer.
bool bIsChange(CDevice& cDevice, const CControlMessage& cMessage)
{
    if (cMessage.m_lValueKind == VALUE_STRING && cDevice.cGetParameter(cMessage).m_strText != cMessage.m_strText)
        return true;
    if (cMessage.m_lValueKind == VALUE_GAIN && cDevice.cGetParameter(cMessage).m_lValue2 != cMessage.m_lValue2)
        return true;
    if (bIsAlwaysForwarded(cMessage))
        return true;
    return cDevice.cGetParameter(cMessage).m_lValue != cMessage.m_lValue;
}
} // namespace

CDevice* CCore::pcFindDevice(uint32_t ulDeviceID) const
{
    auto cWalk = cLockListsForWalk();
    for (const std::unique_ptr<CDevice>& pcDevice : m_cDevices)
        if (pcDevice->m_ulDeviceID == ulDeviceID)
            return pcDevice.get();
    return nullptr;
}

void CCore::vHandleControlMessage(const CControlMessage& cMessage, std::vector<CXPRect>& cRects,
                                  CBaseControlPanel* pcSourcePanel, bool bSend, bool bExempt, bool bApplyLinks)
{
    if (cMessage.m_lTarget == CControlBinding::TARGET_NONE)
        return;
    if (cMessage.m_lTarget == CControlBinding::TARGET_CORE)
    {
        if (cMessage.m_lParameter >= FIRST_CORE_METHOD && cMessage.m_lParameter <= LAST_CORE_METHOD)
            vRunCoreMethod(cMessage);
        return;
    }
    // Off the main thread the device and the links found stay in the document until the dispatch has ended.
    auto cWalk = cLockListsForWalk();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget));
    if (pcDevice == nullptr)
        return;
    {
        // Released before the links: the main thread never holds two devices.
        CDeviceLock cLock(pcDevice->m_cMutex);
        if (!bIsChange(*pcDevice, cMessage))
            return;
        pcDevice->vSetParameter(cMessage, bSend, bExempt);
        if (bSend)
            pcDevice->vTookUserEdit(cMessage);
    }

    // A gain block's polarity is never carried over to link members.
    if (bApplyLinks &&
        !(cMessage.m_lObject == BlockCodes::OBJECT_GAIN && cMessage.m_lParameter == BlockCodes::GAIN_POLARITY))
    {
        // A caller on the main thread still holds a device (a wall-panel item's processor): the members wait
        // until it is released, and work posted behind this change runs them if the caller does not.
        const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
        if (pcQueue != nullptr && pcQueue->bIsMainThread() && CDeviceMutex::bAnyHeldByThisThread())
        {
            if (m_cHeldLinkWork.empty())
                vPostToMainThread([this] { vRunHeldLinkWork(); });
            m_cHeldLinkWork.push_back({cMessage, bSend, bExempt});
        }
        else
            vApplyLinks(cMessage, cRects, pcSourcePanel, bSend, bExempt);
    }

    vSetDocumentDirty();
    std::vector<CXPRect> cUnused;
    vUpdateOpenPanelsForParameter(cMessage, cUnused, nullptr);
}

void CCore::vApplyLinks(const CControlMessage& cMessage, std::vector<CXPRect>& cRects, CBaseControlPanel* pcSourcePanel,
                        bool bSend, bool bExempt)
{
    // Collected first: a re-sent change may reach code that edits the link list.
    std::vector<const CLink*> cHolding;
    for (const std::unique_ptr<CLink>& pcLink : m_cLinks)
        if (pcLink->bIsMember(cMessage))
            cHolding.push_back(pcLink.get());
    for (const CLink* pcLink : cHolding)
        pcLink->vApplyToMembers(cMessage, cRects, pcSourcePanel, bSend, bExempt);
}

void CCore::vRunHeldLinkWork()
{
    const std::vector<CHeldLinkWork> cHeld = std::move(m_cHeldLinkWork);
    m_cHeldLinkWork.clear();
    for (const CHeldLinkWork& cWork : cHeld)
    {
        std::vector<CXPRect> cRects;
        vApplyLinks(cWork.cMessage, cRects, nullptr, cWork.bSend, cWork.bExempt);
    }
}

CControlMessage CCore::cGetControlValue(const CControlMessage& cMessage)
{
    if (cMessage.m_lTarget == CControlBinding::TARGET_CORE)
        return cGetCoreMethodValue(cMessage);
    if (cMessage.m_lTarget == CControlBinding::TARGET_NONE)
        return CControlMessage();
    auto cWalk = cLockListsForWalk();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget));
    if (pcDevice == nullptr)
        return CControlMessage();
    CDeviceLock cLock(pcDevice->m_cMutex);
    return pcDevice->cGetParameter(cMessage);
}

bool CCore::bIsControlEnabled(const CControlMessage& cMessage)
{
    if (cMessage.m_lTarget == CControlBinding::TARGET_CORE)
        return bIsCoreMethodEnabled(cMessage);
    if (cMessage.m_lTarget == CControlBinding::TARGET_NONE)
        return false;
    auto cWalk = cLockListsForWalk();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget));
    if (pcDevice == nullptr)
        return false;
    CDeviceLock cLock(pcDevice->m_cMutex);
    return pcDevice->bIsParameterEnabled(cMessage);
}

bool CCore::bIsControlLocked(const CControlMessage& cMessage)
{
    if (cMessage.m_lTarget == CControlBinding::TARGET_NONE || cMessage.m_lTarget == CControlBinding::TARGET_CORE)
        return false;
    auto cWalk = cLockListsForWalk();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget));
    if (pcDevice == nullptr)
        return false;
    CDeviceLock cLock(pcDevice->m_cMutex);
    return pcDevice->bIsParameterLocked(cMessage);
}

bool CCore::bIsControlReadOnly(const CControlMessage& cMessage)
{
    if (cMessage.m_lTarget == CControlBinding::TARGET_NONE || cMessage.m_lTarget == CControlBinding::TARGET_CORE)
        return false;
    auto cWalk = cLockListsForWalk();
    CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget));
    if (pcDevice == nullptr)
        return false;
    CDeviceLock cLock(pcDevice->m_cMutex);
    return pcDevice->bIsParameterReadOnly(cMessage);
}

void CCore::vUpdateOpenPanelsForParameter(const CControlMessage& cMessage, std::vector<CXPRect>&, CBaseControlPanel*)
{
    if (bOnMainThread())
    {
        vUpdatePanels(cMessage, false);
        return;
    }
    // Panels are only ever touched on the main thread; the message travels by value.
    cMainThreadQueue().vPost(
        [cMessage]
        {
            if (g_pcCore != nullptr)
                g_pcCore->vUpdatePanels(cMessage, false);
        });
}

void CCore::vUpdateOpenPanelsMeters(const CControlMessage& cMessage, std::vector<CXPRect>&, CBaseControlPanel*,
                                    bool bSend)
{
    auto cWalk = cLockListsForWalk();
    if (CDevice* pcDevice = pcFindDevice(static_cast<uint32_t>(cMessage.m_lTarget)))
    {
        {
            CDeviceLock cLock(pcDevice->m_cMutex);
            pcDevice->vSetParameter(cMessage, bSend, false);
        }
        vUpdatePanels(cMessage, true);
    }
}

void CCore::vUpdatePanels(const CControlMessage& cMessage, bool bMeters)
{
    // A copy: redrawing may open or close a panel.
    const std::vector<CBaseControlPanel*> cPanels = m_cOpenPanels;
    for (CBaseControlPanel* pcPanel : cPanels)
    {
        std::vector<CXPRect> cRects;
        if (bMeters)
            pcPanel->vUpdateMetersForParameter(cMessage, cRects);
        else
            pcPanel->vUpdateControlsForParameter(cMessage, cRects);
        for (const CXPRect& cRect : cRects)
            if (!cRect.bIsEmpty())
                vPostUIMessageWithData(CORE_MESSAGE_REDRAW_PANEL_RECT, pcPanel->ulGetPanelID(), cRect);
    }
    // The main-window panels redraw on their own events.
    if (m_pcCurrentMainPanel != nullptr)
    {
        std::vector<CXPRect> cDiscarded;
        if (bMeters)
            m_pcCurrentMainPanel->vUpdateMetersForParameter(cMessage, cDiscarded);
        else
            m_pcCurrentMainPanel->vUpdateControlsForParameter(cMessage, cDiscarded);
    }
}
