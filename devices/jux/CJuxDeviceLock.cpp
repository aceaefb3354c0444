// Locking a Jux unit with a PIN and the restriction flags, unlocking it, and the PIN asked before a locked unit's
// editor opens. The questions wait for the user, so they are asked without the device mutex.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "panels/jux/CJuxControlPanel.h"

#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t LOCK_TIMEOUT_MS = 30;

std::vector<uint8_t> vecWord(uint32_t ulWord)
{
    std::vector<uint8_t> vecBytes(4);
    std::memcpy(vecBytes.data(), &ulWord, 4);
    return vecBytes;
}
} // namespace

bool CJuxDevice::bCheckControlPanelPin()
{
    uint16_t usPin = 0;
    uint32_t ulLockWord = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        usPin = m_cDeviceInfo.usGetLockCode();
        ulLockWord = m_cDeviceInfo.ulLockWord;
        cMAC = m_cMACAddress;
    }
    // The question waits for the user, so it is asked without the device mutex.
    if (usPin != 0 && (ulLockWord & LOCK_MODE_RESTRICTED_PANEL) == 0 &&
        !bAskControlPanelPin(m_pcCore->cGetPinAttemptRegister(), cMAC, usPin))
        return false;
    m_pcCore->vShowDeviceControlPanel(m_pcControlPanel.get());
    return true;
}

void CJuxDevice::vAskLockOrUnlock()
{
    CLockState cState;
    {
        CDeviceLock cLock(m_cMutex);
        cState = {m_cDeviceInfo.ulLockWord, m_cDeviceInfo.ulRestrictionFlags, m_cMACAddress};
    }
    // The Jux lock offers no front-panel-recall box; the word keeps what the unit reported for it.
    vRunLockQuestions(
        cState, {ELockingOptionsDialog::PELMO, 0, m_ulDeviceType, bHasLetteredOutputs()}, false,
        [this](uint32_t ulLockWord, uint32_t ulFlags) { vLockDevice(ulLockWord, ulFlags); },
        [this] { vUnlockDevice(); });
}

void CJuxDevice::vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(m_cMutex);
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(ulLockWord), LOCK_TIMEOUT_MS);
        vQueueDeviceMessage(SET_LOCK_FLAGS, vecWord(ulRestrictionFlags), LOCK_TIMEOUT_MS);
        m_cDeviceInfo.ulLockWord = ulLockWord;
        m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }
    vLayOutPanelAgain();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CJuxDevice::vUnlockDevice()
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cDeviceInfo.ulLockWord &= ~0xFFFFu;
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(m_cDeviceInfo.ulLockWord), LOCK_TIMEOUT_MS);
    }
    vLayOutPanelAgain();
}

void CJuxDevice::vLayOutPanelAgain()
{
    CJuxControlPanel& cPanel = *m_pcControlPanel;
    cPanel.vSetSize(CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
    cPanel.vSetPage(cPanel.ulGetCurrentPage());
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
}

void CJuxDevice::vAskResetChannelPEQ(uint32_t ulChannel)
{
    if (!bShowMessageBox("This will reset all PEQ to default settings. Are you sure you want to continue?", 1))
        return;
    CControlMessage cReset(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                           OBJECT_CHANNEL_COMMAND, COMMAND_RESET_PEQ, 0, 0));
    cReset.m_lValueKind = VALUE_FLAG;
    cReset.m_lValue = 1;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
}
