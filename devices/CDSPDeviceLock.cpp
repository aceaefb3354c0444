#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> vecLockWord(uint32_t ulWord)
{
    std::vector<uint8_t> vecBytes(sizeof(ulWord));
    std::memcpy(vecBytes.data(), &ulWord, sizeof(ulWord));
    return vecBytes;
}
} // namespace

void CDSPDevice::vAskLockOrUnlock()
{
    CLockState cState;
    {
        CDeviceLock cLock(m_cMutex);
        cState = {ulGetLockWord(), ulGetRestrictionFlags(), m_cMACAddress};
    }
    const CLockOptions cOptions = cGetLockOptions();
    vRunLockQuestions(
        cState, cOptions.cWindow, cOptions.bShowFrontPanelRecall,
        [this](uint32_t ulLockWord, uint32_t ulFlags) { vLockDevice(ulLockWord, ulFlags); },
        [this] { vUnlockDevice(); });
}

void CDSPDevice::vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulTimeout = cGetLockOptions().ulTimeout;
        vQueueDeviceMessage(SET_LOCK_CODE, vecLockWord(ulLockWord), ulTimeout);
        vQueueDeviceMessage(SET_LOCK_FLAGS, vecLockWord(ulRestrictionFlags), ulTimeout);
        vKeepLock(ulLockWord, ulRestrictionFlags);
    }
    vLockChanged(true, ulRestrictionFlags);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CDSPDevice::vUnlockDevice()
{
    uint32_t ulRestrictionFlags = 0;
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulLockWord = ulGetLockWord() & ~LOCK_WORD_PIN_MASK;
        vQueueDeviceMessage(SET_LOCK_CODE, vecLockWord(ulLockWord), cGetLockOptions().ulTimeout);
        ulRestrictionFlags = ulGetRestrictionFlags();
        vKeepLock(ulLockWord, ulRestrictionFlags);
    }
    vLockChanged(false, ulRestrictionFlags);
}

bool CDSPDevice::bAskPanelPinThenShow()
{
    uint32_t ulLockWord = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        ulLockWord = ulGetLockWord();
        cMAC = m_cMACAddress;
    }
    const auto usPin = static_cast<uint16_t>(ulLockWord & LOCK_WORD_PIN_MASK);
    if (usPin != 0 && (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) == 0 &&
        !bAskControlPanelPin(m_pcCore->cGetPinAttemptRegister(), cMAC, usPin))
        return false;
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

void CDSPDevice::vRunLockQuestions(const CLockState& cState, const CLockingOptionsRequest& cWindow,
                                   bool bShowFrontPanelRecall, std::function<void(uint32_t, uint32_t)> fnLock,
                                   std::function<void()> fnUnlock)
{
    vAskLockQuestions(cState, &cWindow, bShowFrontPanelRecall, std::move(fnLock), std::move(fnUnlock));
}

void CDSPDevice::vRunLockQuestions(const CLockState& cState, bool bShowFrontPanelRecall,
                                   std::function<void(uint32_t, uint32_t)> fnLock, std::function<void()> fnUnlock)
{
    vAskLockQuestions(cState, nullptr, bShowFrontPanelRecall, std::move(fnLock), std::move(fnUnlock));
}

void CDSPDevice::vAskLockQuestions(const CLockState& cState, const CLockingOptionsRequest* pcWindow,
                                   bool bShowFrontPanelRecall, std::function<void(uint32_t, uint32_t)> fnLock,
                                   std::function<void()> fnUnlock)
{
    CPinAttemptRegister& cRegister = m_pcCore->cGetPinAttemptRegister();
    const uint16_t usPin = static_cast<uint16_t>(cState.ulLockWord & LOCK_WORD_PIN_MASK);
    if (usPin != 0)
    {
        if (bAskUnlockPin(cRegister, cState.cMAC, usPin))
            fnUnlock();
        return;
    }
    if (m_pcCore->bIsDeviceLinked(this))
    {
        bShowMessageBox("Cannot lock devices in link groups", 0);
        return;
    }
    uint32_t ulFlags = cState.ulRestrictionFlags;
    CPinDialogRequest cRequest;
    cRequest.bShowFrontPanelRecallCheck = bShowFrontPanelRecall;
    cRequest.bShowRestrictedCPCheckbox = true;
    cRequest.bFrontPanelRecallChecked = (cState.ulLockWord & LOCK_WORD_FRONT_PANEL_RECALL) != 0;
    cRequest.bRestrictedCPChecked = (cState.ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) != 0;
    if (pcWindow != nullptr)
        cRequest.fnEditAccess = fnEditRestrictionWord(*pcWindow, ulFlags);
    const std::optional<uint32_t> oLockWord = oAskLockWord(cRequest);
    // A word with bits beyond the PIN and the two boxes cannot travel in the unit's lock word.
    constexpr uint32_t LOCK_WORD_BITS =
        LOCK_WORD_PIN_MASK | LOCK_WORD_FRONT_PANEL_RECALL | LOCK_WORD_RESTRICTED_CONTROL_PANEL;
    if (!oLockWord || (*oLockWord & ~LOCK_WORD_BITS) != 0)
        return;
    fnLock(*oLockWord, ulFlags);
}
