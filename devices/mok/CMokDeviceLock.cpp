// Locking a Mok unit with a PIN and the restriction flags, unlocking it, the PIN asked before a locked unit's
// editor opens, and loading new firmware into it. The questions and windows wait for the user, so they run
// without the device mutex.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "devices/CommsMessageIDs.h"
#include "devices/mok/MokDeviceCodes.h"
#include "devices/mok/MokDeviceWindows.h"
#include "panels/mok/CMokControlPanel.h"

namespace
{
constexpr uint32_t LOCK_TIMEOUT_MS = 30;
// The one model whose lock offers the front-panel recall box.
constexpr uint32_t FRONT_PANEL_RECALL_MODEL = 301;
using MokDeviceCodes::vecWord;
} // namespace

uint32_t CMokDevice::ulGetLockWord() const
{
    return m_cDeviceInfo.usLockCode | static_cast<uint32_t>(m_cDeviceInfo.usLockMode) << 16;
}

bool CMokDevice::bCheckControlPanelPin()
{
    uint16_t usPin = 0;
    uint16_t usMode = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        usPin = m_cDeviceInfo.usLockCode;
        usMode = m_cDeviceInfo.usLockMode;
        cMAC = m_cMACAddress;
    }
    if (usPin != 0 && (usMode & LOCK_MODE_RESTRICTED_PANEL) == 0 &&
        !bAskControlPanelPin(m_pcCore->cGetPinAttemptRegister(), cMAC, usPin))
        return false;
    m_pcCore->vShowDeviceControlPanel(m_pcControlPanel.get());
    return true;
}

void CMokDevice::vAskLockOrUnlock()
{
    CLockState cState;
    {
        CDeviceLock cLock(m_cMutex);
        cState = {ulGetLockWord(), m_cDeviceInfo.ulRestrictionFlags, m_cMACAddress};
    }
    vRunLockQuestions(
        cState, {ELockingOptionsDialog::MOK, 0, m_ulDeviceType, bHasLetteredOutputs()},
        m_ulDeviceType == FRONT_PANEL_RECALL_MODEL,
        [this](uint32_t ulLockWord, uint32_t ulFlags) { vLockDevice(ulLockWord, ulFlags); },
        [this] { vUnlockDevice(); });
}

void CMokDevice::vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(m_cMutex);
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(ulLockWord), LOCK_TIMEOUT_MS);
        vQueueDeviceMessage(SET_LOCK_FLAGS, vecWord(ulRestrictionFlags), LOCK_TIMEOUT_MS);
        m_cDeviceInfo.usLockCode = static_cast<uint16_t>(ulLockWord);
        m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLockWord >> 16);
        m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }
    vLayOutPanelAgain();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CMokDevice::vUnlockDevice()
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cDeviceInfo.usLockCode = 0;
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(ulGetLockWord()), LOCK_TIMEOUT_MS);
    }
    vLayOutPanelAgain();
}

void CMokDevice::vLayOutPanelAgain()
{
    CMokControlPanel& cPanel = *m_pcControlPanel;
    cPanel.vSetSize(CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
    cPanel.vSetPage(cPanel.ulGetCurrentPage());
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
}

bool CMokDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    if (!bStartFirmwareUpload(strPath, L"Mok"))
        return false;
    CDeviceLock cLock(m_cMutex);
    m_strFirmwarePath = strPath;
    return true;
}

void CMokDevice::vRunFirmwareUpgrade()
{
    ulRunMokFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_MOK).m_strPath);
    vFirmwareDialogClosed();
}

void CMokDevice::vFirmwareDialogClosed()
{
    // Only firmware the unit has taken is its version now.
    if (bTakeFirmwareUploadSuccess())
    {
        const int32_t lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_MOK).m_lVersion;
        CDeviceLock cLock(m_cMutex);
        if (lNewest > 0)
            m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(lNewest);
    }
    if (m_pcControlPanel->ulGetCurrentPage() == CMokControlPanel::PAGE_SYSTEM)
    {
        m_pcControlPanel->vSetPage(CMokControlPanel::PAGE_SYSTEM);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    }
}

void CMokDevice::vConnectionLost()
{
    vEndMokLibraryProgress(*this);
    vEndFirmwareUploadOnLoss();
    m_cSentFIRBlocks.clear();
}

void CMokDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetMokFirmwareProgress(ulValue);
}
