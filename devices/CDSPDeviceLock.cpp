/*
 * Locks and unlocks a device and guards its control panel with a PIN. A single lock word holds the
 * PIN in its LOCK_WORD_PIN_MASK bits and two option bits beside it, and a zero PIN means unlocked.
 * vAskLockOrUnlock reads that word and either checks the PIN and calls vUnlockDevice, or asks for
 * a new word and calls vLockDevice. Both queue the change for the unit and keep it locally under
 * one hold of the device mutex. Dialogs are shown from copies taken under the mutex, after it is
 * released.
 */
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

void CDSPDevice::vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    // Drops the steps recorded before the lock, so that undo cannot reach behind it.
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
        // Only the PIN bits are cleared. The two option bits and the restriction flags survive,
        // and the next lock dialog opens with the same boxes ticked.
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
    // The PIN is asked for only when one is set and the restricted-panel bit is clear; otherwise
    // the panel opens straight away. A refused PIN is the one way to get false.
    if (usPin != 0 && (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) == 0 &&
        !bAskControlPanelPin(m_pcCore->cGetPinAttemptRegister(), cMAC, usPin))
        return false;
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

void CDSPDevice::vAskLockOrUnlock()
{
    uint32_t ulLockWord = 0;
    uint32_t ulFlags = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        ulLockWord = ulGetLockWord();
        ulFlags = ulGetRestrictionFlags();
        cMAC = m_cMACAddress;
    }
    const uint16_t usPin = static_cast<uint16_t>(ulLockWord & LOCK_WORD_PIN_MASK);
    if (usPin != 0)
    {
        if (bAskUnlockPin(m_pcCore->cGetPinAttemptRegister(), cMAC, usPin))
            vUnlockDevice();
        return;
    }
    // Checked only on the way to locking, so a device that is already locked can be unlocked
    // whether linked or not.
    if (m_pcCore->bIsDeviceLinked(this))
    {
        bShowMessageBox("Cannot lock devices in link groups", 0);
        return;
    }
    const CLockOptions cOptions = cGetLockOptions();
    CPinDialogRequest cRequest;
    cRequest.bShowFrontPanelRecallCheck = cOptions.bShowFrontPanelRecall;
    cRequest.bShowRestrictedCPCheckbox = true;
    cRequest.bFrontPanelRecallChecked = (ulLockWord & LOCK_WORD_FRONT_PANEL_RECALL) != 0;
    cRequest.bRestrictedCPChecked = (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) != 0;
    // Without a window there is no editor, and the flags read above go back to the unit unchanged.
    if (cOptions.oWindow)
        cRequest.fnEditAccess = fnEditRestrictionWord(*cOptions.oWindow, ulFlags);
    const std::optional<uint32_t> oLockWord = oAskLockWord(cRequest);
    // A word with bits beyond the PIN and the two boxes cannot travel in the unit's lock word.
    constexpr uint32_t LOCK_WORD_BITS =
        LOCK_WORD_PIN_MASK | LOCK_WORD_FRONT_PANEL_RECALL | LOCK_WORD_RESTRICTED_CONTROL_PANEL;
    // An empty result means no lock word came out of the dialog, and the device stays as it was.
    if (!oLockWord || (*oLockWord & ~LOCK_WORD_BITS) != 0)
        return;
    vLockDevice(*oLockWord, ulFlags);
}
