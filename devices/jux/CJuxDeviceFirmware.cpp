// New firmware for a Jux unit through the shared upload (the family's image only, and the version the unit runs
// changes only when it has taken the whole image), and the PIN asked before a locked unit's editor opens.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

bool CJuxDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Pelmo");
}

void CJuxDevice::vRunFirmwareUpgrade()
{
    ulRunJuxFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_PELMO).m_strPath);
    if (bTakeFirmwareUploadSuccess())
    {
        const int32_t lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_PELMO).m_lVersion;
        CDeviceLock cLock(m_cMutex);
        if (lNewest > 0)
            m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(lNewest);
    }
    if (m_pcControlPanel->ulGetCurrentPage() == CJuxControlPanel::PAGE_SYSTEM)
    {
        m_pcControlPanel->vSetPage(CJuxControlPanel::PAGE_SYSTEM);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_pcControlPanel->ulGetPanelID(), 0);
    }
}

void CJuxDevice::vConnectionLost()
{
    vEndFirmwareUploadOnLoss();
}

void CJuxDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetJuxFirmwareProgress(ulValue);
}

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
