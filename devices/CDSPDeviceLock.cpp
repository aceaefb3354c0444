#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"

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
