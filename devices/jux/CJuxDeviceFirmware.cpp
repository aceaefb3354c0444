// New firmware for a Jux unit through the shared upload: the family's image only, and the version the unit runs
// changes only when it has taken the whole image.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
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
    vEndJuxLibraryProgress(*this);
    vEndFirmwareUploadOnLoss();
    vEndRemoteFileStore(REMOTE_FILE_STORE_STOPPED);
}

void CJuxDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetJuxFirmwareProgress(ulValue);
}
