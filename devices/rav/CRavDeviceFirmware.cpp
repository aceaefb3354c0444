// New firmware for a Rav unit through the shared upload: the family's image only, and the version the unit runs
// changes only when it has taken the whole image.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"

bool CRavDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    // The firmware dialog's bar is not told of the start.
    return bStartFirmwareUpload(strPath, L"Rav", false);
}

uint32_t CRavDevice::ulGetFirmwareVersion()
{
    return m_cDeviceInfo.ulFirmwareVersion;
}

bool CRavDevice::bIsFirmwareUpdateAvailable()
{
    return bIsNewerFirmwareIn(CCore::FIRMWARE_RAV);
}

void CRavDevice::vApplyFolderFirmwareVersion()
{
    // Only firmware the unit has taken is its version now; a panel built later shows it from the start.
    if (!bTakeUploadedFirmwareVersion(CCore::FIRMWARE_RAV, m_cDeviceInfo.ulFirmwareVersion) || !m_pcControlPanel ||
        m_pcControlPanel->ulGetCurrentPage() != CRavControlPanel::PAGE_SYSTEM)
        return;
    m_pcControlPanel->vSetPage(CRavControlPanel::PAGE_SYSTEM);
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CRavDevice::vConnectionLost()
{
    // Settings sent to a unit that has gone will never be confirmed.
    vAbandonProgressDialog(m_ulDeviceID);
    vEndFirmwareUploadOnLoss();
}

void CRavDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetFirmwareDialogProgress(ulValue);
}
