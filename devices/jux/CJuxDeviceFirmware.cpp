// New firmware for a Jux unit through the shared upload: the family's image only, and the version the unit runs
// changes only when it has taken the whole image.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "devices/EditorRefresh.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "panels/jux/CJuxControlPanel.h"

bool CJuxDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Pelmo");
}

void CJuxDevice::vRunFirmwareUpgrade()
{
    ulRunJuxFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_PELMO).m_strPath);
    bTakeUploadedFirmwareVersion(CCore::FIRMWARE_PELMO, m_cDeviceInfo.ulFirmwareVersion);
    vRebuildPageIfShown(*m_pcCore, m_pcControlPanel.get(), CJuxControlPanel::PAGE_SYSTEM);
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
