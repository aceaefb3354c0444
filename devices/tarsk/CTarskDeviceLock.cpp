// Locking a Tarsk unit with a PIN, opening the editor of a locked one, and loading new firmware into it.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cstring>

namespace
{
constexpr uint32_t LOCK_TIMEOUT_MS = 30;
// The one model whose locked unit shows a page of preset buttons instead of asking for its PIN.
constexpr uint32_t PRESET_PAGE_MODEL = 507;

std::vector<uint8_t> vecWord(uint32_t ulWord)
{
    std::vector<uint8_t> vecBytes(4);
    std::memcpy(vecBytes.data(), &ulWord, 4);
    return vecBytes;
}
} // namespace

bool CTarskDevice::bCheckControlPanelPin()
{
    uint32_t ulLockWord = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        ulLockWord = m_cDeviceInfo.ulLockWord;
        cMAC = m_cMACAddress;
    }
    const auto usPin = static_cast<uint16_t>(ulLockWord & LOCK_WORD_PIN_MASK);
    // The questions wait for the user, so they are asked without the device mutex.
    if (usPin != 0 && (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) == 0)
    {
        CPinAttemptRegister& cRegister = m_pcCore->cGetPinAttemptRegister();
        if (m_ulDeviceType != PRESET_PAGE_MODEL)
        {
            if (!bAskControlPanelPin(cRegister, cMAC, usPin))
                return false;
        }
        else if (cRegister.bIsLockedOut(cMAC))
        {
            bShowMessageBox("PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes.", 0);
            return false;
        }
        else
        {
            m_pcControlPanel->vSetPage(CTarskControlPanel::PAGE_LOCKED);
            m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
        }
    }
    m_pcCore->vShowDeviceControlPanel(m_pcControlPanel.get());
    return true;
}

void CTarskDevice::vAskLockOrUnlock()
{
    CLockState cState;
    {
        CDeviceLock cLock(m_cMutex);
        cState = {m_cDeviceInfo.ulLockWord, m_cDeviceInfo.ulRestrictionFlags, m_cMACAddress};
    }
    // No Tarsk model offers the front-panel recall box; the word keeps what the unit reported for it.
    vRunLockQuestions(
        cState, {ELockingOptionsDialog::TARSK, 0, m_ulDeviceType, bHasLetteredOutputs()}, false,
        [this](uint32_t ulLockWord, uint32_t ulFlags) { vLockDevice(ulLockWord, ulFlags); },
        [this] { vUnlockDevice(); });
}

void CTarskDevice::vLockDevice(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(m_cMutex);
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(ulLockWord), LOCK_TIMEOUT_MS);
        vQueueDeviceMessage(SET_LOCK_FLAGS, vecWord(ulRestrictionFlags), LOCK_TIMEOUT_MS);
        m_cDeviceInfo.ulLockWord = ulLockWord;
        m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
    }
    if (m_ulDeviceType == PRESET_PAGE_MODEL)
    {
        m_pcControlPanel->vSetPage(CTarskControlPanel::PAGE_LOCKED);
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    }
    vLayOutPanelAgain();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CTarskDevice::vUnlockDevice()
{
    {
        CDeviceLock cLock(m_cMutex);
        m_cDeviceInfo.ulLockWord &= ~LOCK_WORD_PIN_MASK;
        vQueueDeviceMessage(SET_LOCK_CODE, vecWord(m_cDeviceInfo.ulLockWord), LOCK_TIMEOUT_MS);
    }
    if (m_ulDeviceType == PRESET_PAGE_MODEL)
    {
        m_pcControlPanel->vSetPage(CTarskControlPanel::PAGE_SYSTEM);
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    }
    vLayOutPanelAgain();
}

void CTarskDevice::vLayOutPanelAgain()
{
    CTarskControlPanel& cPanel = *m_pcControlPanel;
    cPanel.vSetSize(CXPRect{0, 0, cPanel.lGetWidth(), cPanel.lGetHeight()});
    cPanel.vSetPage(cPanel.ulGetCurrentPage());
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, cPanel.ulGetPanelID(), 0);
}

bool CTarskDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    if (!bStartFirmwareUpload(strPath, L"Tarsk"))
        return false;
    CDeviceLock cLock(m_cMutex);
    m_strFirmwarePath = strPath;
    return true;
}

void CTarskDevice::vRunFirmwareUpgrade()
{
    ulRunTarskFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_strPath);
    vFirmwareDialogClosed();
}

void CTarskDevice::vFirmwareDialogClosed()
{
    // Only firmware the unit has taken is its version now.
    if (bTakeFirmwareUploadSuccess())
    {
        const int32_t lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_lVersion;
        CDeviceLock cLock(m_cMutex);
        if (lNewest > 0)
            m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(lNewest);
    }
    if (m_pcControlPanel->ulGetCurrentPage() == CTarskControlPanel::PAGE_SYSTEM)
    {
        m_pcControlPanel->vSetPage(CTarskControlPanel::PAGE_SYSTEM);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    }
}

void CTarskDevice::vConnectionLost()
{
    vEndTarskLibraryProgress(*this);
    vEndFirmwareUploadOnLoss();
}

void CTarskDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetTarskFirmwareProgress(ulValue);
}
