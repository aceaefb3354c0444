// Locking a Tarsk unit with a PIN, opening the editor of a locked one, and loading new firmware into it.
#include "devices/tarsk/CTarskDevice.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "devices/EditorRefresh.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "panels/tarsk/CTarskControlPanel.h"

// Shows the editor and answers true unless the PIN is refused or entry is locked out. The lock
// word and MAC address are copied together under the mutex, and all later decisions use these
// copies.
bool CTarskDevice::bCheckControlPanelPin()
{
    uint32_t ulLockWord = 0;
    MACAddress cMAC{};
    {
        CDeviceLock cLock(m_cMutex);
        ulLockWord = m_cDeviceInfo.ulLockWord;
        cMAC = m_cMACAddress;
    }
    // The PIN shares the lock word with the option bits. A PIN of 0 means the unit has none, so
    // nothing is asked.
    const auto usPin = static_cast<uint16_t>(ulLockWord & LOCK_WORD_PIN_MASK);
    // The questions wait for the user, so they are asked without the device mutex.
    if (usPin != 0 && (ulLockWord & LOCK_WORD_RESTRICTED_CONTROL_PANEL) == 0)
    {
        CPinAttemptRegister& cRegister = m_pcCore->cGetPinAttemptRegister();
        // This model asks for no PIN here. Its editor opens on the locked page instead, unless too
        // many wrong attempts have locked this MAC address out.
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
            // The page is set before the editor is shown at the end, so the other pages do not
            // appear first.
            cGetPanel().vSetPage(CTarskControlPanel::PAGE_LOCKED);
            m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
        }
    }
    m_pcCore->vShowDeviceControlPanel(&cGetPanel());
    return true;
}

CDSPDevice::CLockOptions CTarskDevice::cGetLockOptions() const
{
    return {.oWindow = CLockingOptionsRequest{ELockingOptionsDialog::TARSK, 0, m_ulDeviceType, bHasLetteredOutputs()}};
}

void CTarskDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.ulLockWord = ulLockWord;
    m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
}

void CTarskDevice::vLockChanged(bool bLocked, uint32_t)
{
    // An editor built later starts on the locked page of a locked unit.
    if (!m_pcControlPanel)
        return;
    // Only this model has its page switched by the lock: to the locked page on locking, to the
    // system page on unlocking.
    if (m_ulDeviceType == PRESET_PAGE_MODEL)
    {
        m_pcControlPanel->vSetPage(bLocked ? CTarskControlPanel::PAGE_LOCKED : CTarskControlPanel::PAGE_SYSTEM);
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    }
    // Done for all models and after the page switch, so the layout applies to the page now shown.
    vLayOutEditorAgain(*m_pcCore, m_pcControlPanel.get());
}

bool CTarskDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Tarsk");
}

void CTarskDevice::vRunFirmwareUpgrade()
{
    // Only after the dialog call has returned is the new firmware version taken over and the
    // system page rebuilt.
    ulRunTarskFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_TARSK).m_strPath);
    vFirmwareDialogClosed();
}

void CTarskDevice::vFirmwareDialogClosed()
{
    bTakeUploadedFirmwareVersion(CCore::FIRMWARE_TARSK, m_cDeviceInfo.ulFirmwareVersion);
    vRebuildPageIfShown(*m_pcCore, m_pcControlPanel.get(), CTarskControlPanel::PAGE_SYSTEM);
}

void CTarskDevice::vConnectionLost()
{
    // Library sending and firmware upload both depend on the connection, so the loss ends both.
    vEndTarskLibraryProgress(*this);
    vEndFirmwareUploadOnLoss();
}

void CTarskDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    // The value is kept in the device as well as handed to the dialog, so the device still knows
    // it when the dialog does not take it.
    m_ulFirmwareProgress = ulValue;
    bSetTarskFirmwareProgress(ulValue);
}
