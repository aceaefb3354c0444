// Locking a Mok unit with a PIN and the restriction flags, unlocking it, and loading new firmware into it. The
// questions and windows wait for the user, so they run without the device mutex.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "devices/EditorRefresh.h"
#include "devices/mok/MokDeviceWindows.h"
#include "panels/mok/CMokControlPanel.h"

namespace
{
// The one model whose lock offers the front-panel recall box.
constexpr uint32_t FRONT_PANEL_RECALL_MODEL = 301;
} // namespace

uint32_t CMokDevice::ulGetLockWord() const
{
    return m_cDeviceInfo.usLockCode | static_cast<uint32_t>(m_cDeviceInfo.usLockMode) << 16;
}

CDSPDevice::CLockOptions CMokDevice::cGetLockOptions() const
{
    return {.oWindow = CLockingOptionsRequest{ELockingOptionsDialog::MOK, 0, m_ulDeviceType, bHasLetteredOutputs()},
            .bShowFrontPanelRecall = m_ulDeviceType == FRONT_PANEL_RECALL_MODEL};
}

void CMokDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.usLockCode = static_cast<uint16_t>(ulLockWord);
    m_cDeviceInfo.usLockMode = static_cast<uint16_t>(ulLockWord >> 16);
    m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
}

void CMokDevice::vLockChanged(bool, uint32_t)
{
    vLayOutEditorAgain(*m_pcCore, m_pcControlPanel.get());
}

bool CMokDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Mok");
}

void CMokDevice::vRunFirmwareUpgrade()
{
    ulRunMokFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_MOK).m_strPath);
    vFirmwareDialogClosed();
}

void CMokDevice::vFirmwareDialogClosed()
{
    bTakeUploadedFirmwareVersion(CCore::FIRMWARE_MOK, m_cDeviceInfo.ulFirmwareVersion);
    vRebuildPageIfShown(*m_pcCore, m_pcControlPanel.get(), CMokControlPanel::PAGE_SYSTEM);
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
