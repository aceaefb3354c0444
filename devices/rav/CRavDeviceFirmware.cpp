// New firmware for a Rav unit: the upload in 512-byte blocks, each sent when the unit has taken the last, and
// how it ends. Only the unit's finish reply completes an upload; an error reply, or a unit that stops answering,
// ends it, lets the connection check the unit again and tells the user.
#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "panels/rav/CRavControlPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t FIRMWARE_BLOCK_BYTES = 512;
constexpr uint32_t START_TIMEOUT_MS = 1000;
constexpr uint32_t START_MODE_WORD = 7;
constexpr uint32_t LAST_BLOCK_PROGRESS = CRavDevice::FIRMWARE_PROGRESS_COMPLETE - 1;

uint32_t ulFirstWord(uint32_t ulPayloadLength, const uint8_t* pchPayload, bool& bPresent)
{
    uint32_t ulWord = 0;
    bPresent = ulPayloadLength >= 4;
    if (bPresent)
        std::memcpy(&ulWord, pchPayload, 4);
    return ulWord;
}
} // namespace

bool CRavDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    if (strPath.find(L"Rav") == std::wstring::npos)
    {
        bShowMessageBox("Error : Incompatible firmware file, aborting", 0);
        return false;
    }
    {
        CDeviceLock cLock(m_cMutex);
        if (m_bFirmwareUpgradeActive)
            return false;
        m_bFirmwareUpgradeSucceeded = false;
        if (m_cFirmwareImage.bOpen(strPath, FIRMWARE_BLOCK_BYTES))
        {
            m_strFirmwarePath = strPath;
            m_bFirmwareUpgradeActive = true;
            m_ulFirmwareProgress = 0;
            const uint32_t aulPayload[2] = {m_cFirmwareImage.ulGetImageLength(), START_MODE_WORD};
            std::vector<uint8_t> vecPayload(sizeof(aulPayload));
            std::memcpy(vecPayload.data(), aulPayload, sizeof(aulPayload));
            vQueueDeviceMessage(START_FIRMWARE_LOAD, vecPayload, START_TIMEOUT_MS);
            std::printf("Sending firmware upgrade request\n");
            return true;
        }
    }
    // Nothing has started: the dialog stays as it was, and the user learns why.
    bShowMessageBox("Error : Cannot open firmware file, aborting", 0);
    return false;
}

uint32_t CRavDevice::ulGetFirmwareVersion()
{
    return m_cDeviceInfo.ulFirmwareVersion;
}

bool CRavDevice::bIsFirmwareUpdateAvailable()
{
    const auto lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_lVersion;
    const uint32_t ulVersion = ulGetFirmwareVersion();
    return ulVersion != 0 && lNewest > 0 && ulVersion < static_cast<uint32_t>(lNewest);
}

void CRavDevice::vApplyFolderFirmwareVersion()
{
    {
        CDeviceLock cLock(m_cMutex);
        // Only firmware the unit has taken is its version now.
        if (!m_bFirmwareUpgradeSucceeded)
            return;
        m_bFirmwareUpgradeSucceeded = false;
        const auto lNewest = m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_RAV).m_lVersion;
        if (lNewest > 0)
            m_cDeviceInfo.ulFirmwareVersion = static_cast<uint32_t>(lNewest);
    }
    // A panel built later shows the version from the start.
    if (m_pcControlPanel && m_pcControlPanel->ulGetCurrentPage() == CRavControlPanel::PAGE_SYSTEM)
    {
        m_pcControlPanel->vSetPage(CRavControlPanel::PAGE_SYSTEM);
        m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, m_ulPanelID, 0);
    }
}

void CRavDevice::vHandleFirmwareReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // A reply outside an upload is stray: it must never send firmware.
    if (!m_bFirmwareUpgradeActive)
        return;
    bool bHasCode = false;
    const uint32_t ulCode = ulFirstWord(ulPayloadLength, pchPayload, bHasCode);
    switch (ulMessageID)
    {
    case START_FIRMWARE_LOAD:
    case SEND_FIRMWARE_BLOCK:
    {
        if (!bHasCode)
            return;
        const bool bStart = ulMessageID == START_FIRMWARE_LOAD;
        if (ulCode != 0)
        {
            std::printf(bStart ? "Received START_FIRMWARE_LOAD error code %d\n"
                               : "Received SEND_FIRMWARE_BLOCK error code %d\n",
                        static_cast<int>(ulCode));
            vEndFirmwareUpgrade("Firmware load failed, error code " + std::to_string(ulCode));
            return;
        }
        uint32_t ulLength = 0;
        const uint8_t* pchBlock = m_cFirmwareImage.pchGetNextHostDataBlock(ulLength);
        if (pchBlock != nullptr && ulLength > 0)
        {
            const uint32_t ulBlock = m_cFirmwareImage.ulGetNextBlock() - 1;
            auto pcMessage = std::make_unique<CCommsMessage>();
            pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, ulBlock, SEND_FIRMWARE_BLOCK, ulLength, pchBlock, true);
            vAddCommsMessage(std::move(pcMessage));
            std::printf(bStart ? "Start firmware load - sending firmware block %d\n" : "Sending firmware block %d\n",
                        static_cast<int>(ulBlock));
            // Complete only once the unit has confirmed the end of the load.
            const auto ulProgress = static_cast<uint32_t>(m_cFirmwareImage.fGetPercentDone() * 100.0f);
            vReportFirmwareProgress(std::min(ulProgress, LAST_BLOCK_PROGRESS));
            return;
        }
        vQueueDeviceMessage(FINISH_FIRMWARE_LOAD, {0, 0, 0, 0});
        std::printf("Finishing firmware load...\n");
        return;
    }
    case FINISH_FIRMWARE_LOAD:
    {
        auto pcReboot = std::make_unique<CCommsMessage>();
        const uint32_t ulZero = 0;
        pcReboot->vBuild(DEVICE_LEVEL_CHANNEL, 0, REBOOT_DEVICE, sizeof(ulZero), &ulZero, false);
        vAddCommsMessage(std::move(pcReboot));
        std::printf("Rebooting device...\n");
        m_bFirmwareUpgradeActive = false;
        m_bFirmwareUpgradeSucceeded = true;
        m_cFirmwareImage.vClose();
        vReportFirmwareProgress(FIRMWARE_PROGRESS_COMPLETE);
        return;
    }
    case FIRMWARE_LOAD_ERROR:
        if (!bHasCode)
            return;
        std::printf("Firmware load error code %d\n", static_cast<int>(ulCode));
        vEndFirmwareUpgrade("Firmware load failed, error code " + std::to_string(ulCode));
        return;
    default:
        return;
    }
}

void CRavDevice::vEndFirmwareUpgrade(const std::string& strReason)
{
    m_bFirmwareUpgradeActive = false;
    m_cFirmwareImage.vClose();
    vPostMessageBox(CXPString(strReason));
}

void CRavDevice::vConnectionLost()
{
    // Settings sent to a unit that has gone will never be confirmed.
    vAbandonProgressDialog(m_ulDeviceID);
    if (m_bFirmwareUpgradeActive)
        vEndFirmwareUpgrade("Firmware load failed, the device stopped answering");
}

void CRavDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    m_ulFirmwareProgress = ulValue;
    bSetFirmwareDialogProgress(ulValue);
}
