// New firmware for a unit: the upload in 512-byte blocks, each sent when the unit has taken the last, and how it
// ends. Only the unit's finish reply completes an upload; an error reply, or a unit that stops answering, ends it
// and tells the user.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The image is opened with this size, so it also sets how much each SEND_FIRMWARE_BLOCK message
// can carry.
constexpr uint32_t FIRMWARE_BLOCK_BYTES = 512;
constexpr uint32_t START_TIMEOUT_MS = 1000;
constexpr uint32_t START_MODE_WORD = 7;
// One step short of the finished value, so the display cannot show a completed load while the
// finish reply is still outstanding.
constexpr uint32_t LAST_BLOCK_PROGRESS = CDSPDevice::FIRMWARE_PROGRESS_COMPLETE - 1;
} // namespace

// Only opens the image and queues the start request; the blocks follow from bHandleFirmwareReply
// as the unit answers. False means nothing was started, either with a message box or, when an
// upload is already running, silently.
bool CDSPDevice::bStartFirmwareUpload(const std::wstring& strPath, const wchar_t* pchFamilyToken, bool bReportStart)
{
    // The token may stand anywhere in the path, folders included, and must match in case. The
    // file's contents play no part in this check.
    if (strPath.find(pchFamilyToken) == std::wstring::npos)
    {
        bShowMessageBox("Error : Incompatible firmware file, aborting", 0);
        return false;
    }
    {
        // The scope ends before the last message box, so this lock is released while the user
        // reads it.
        CDeviceLock cLock(m_cMutex);
        if (m_bFirmwareUpgradeActive)
            return false;
        // A success nobody has taken yet belongs to an earlier upload and must not be credited to
        // this one.
        m_bFirmwareUploadSucceeded = false;
        if (m_cFirmwareImage.bOpen(strPath, FIRMWARE_BLOCK_BYTES))
        {
            m_bFirmwareUpgradeActive = true;
            // Eight bytes in host byte order: the image length, known only once the file is open,
            // then the mode word.
            const uint32_t aulPayload[2] = {m_cFirmwareImage.ulGetImageLength(), START_MODE_WORD};
            std::vector<uint8_t> vecPayload(sizeof(aulPayload));
            std::memcpy(vecPayload.data(), aulPayload, sizeof(aulPayload));
            vQueueDeviceMessage(START_FIRMWARE_LOAD, vecPayload, START_TIMEOUT_MS);
            std::printf("Sending firmware upgrade request\n");
            // Without a report only the stored progress goes back to zero; the blocks sent later
            // report theirs in either case.
            if (bReportStart)
                vReportFirmwareProgress(0);
            else
                m_ulFirmwareProgress = 0;
            return true;
        }
    }
    // Nothing has started: the firmware window stays as it was, and the user learns why.
    bShowMessageBox("Error : Cannot open firmware file, aborting", 0);
    return false;
}

// The result says whether the message was a firmware reply, not whether it went well: stray, short
// and failed replies inside the ID range return true as well.
bool CDSPDevice::bHandleFirmwareReply(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulMessageID < START_FIRMWARE_LOAD || ulMessageID > FIRMWARE_LOAD_ERROR)
        return false;
    // A reply outside an upload is stray: it must never send firmware.
    if (!m_bFirmwareUpgradeActive)
        return true;
    uint32_t ulCode = 0;
    // A missing or short payload leaves no code to judge. Start, block and error replies are then
    // ignored and the upload stays active, while the finish reply needs no code.
    const bool bHasCode = ulPayloadLength >= 4 && pchPayload != nullptr;
    if (bHasCode)
        std::memcpy(&ulCode, pchPayload, 4);
    switch (ulMessageID)
    {
    case START_FIRMWARE_LOAD:
    case SEND_FIRMWARE_BLOCK:
    {
        if (!bHasCode)
            return true;
        const bool bStart = ulMessageID == START_FIRMWARE_LOAD;
        if (ulCode != 0)
        {
            std::printf(bStart ? "Received START_FIRMWARE_LOAD error code %d\n"
                               : "Received SEND_FIRMWARE_BLOCK error code %d\n",
                        static_cast<int>(ulCode));
            vEndFirmwareUpload("Firmware load failed, error code " + std::to_string(ulCode));
            return true;
        }
        // Start and block replies both fetch the next block, so one is under way at a time. With
        // 1024 bytes, the start reply sends the first block, its reply the second, and the next
        // fetch comes back empty and leads to the finish request.
        uint32_t ulLength = 0;
        // An image of whole blocks ends with an empty one, which is not sent.
        const uint8_t* pchBlock = m_cFirmwareImage.pchGetNextHostDataBlock(ulLength);
        if (pchBlock != nullptr && ulLength > 0)
        {
            // The fetch has already moved the counter on, so one is taken off to number the block
            // in hand.
            const uint32_t ulBlock = m_cFirmwareImage.ulGetNextBlock() - 1;
            auto pcMessage = std::make_unique<CCommsMessage>();
            pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, ulBlock, SEND_FIRMWARE_BLOCK, ulLength, pchBlock, true);
            vAddCommsMessage(std::move(pcMessage));
            std::printf(bStart ? "Start firmware load - sending firmware block %d\n" : "Sending firmware block %d\n",
                        static_cast<int>(ulBlock));
            // Complete only once the unit has confirmed the end of the load.
            const auto ulProgress = static_cast<uint32_t>(m_cFirmwareImage.fGetPercentDone() * 100.0f);
            // The fraction is cut to whole percent, 0.375 giving 37, and then capped below the
            // finished value.
            vReportFirmwareProgress(std::min(ulProgress, LAST_BLOCK_PROGRESS));
            return true;
        }
        // The upload stays active after this request; the unit's answer to it is what closes the
        // image.
        vQueueDeviceMessage(FINISH_FIRMWARE_LOAD, {0, 0, 0, 0});
        std::printf("Finishing firmware load...\n");
        return true;
    }
    case FINISH_FIRMWARE_LOAD:
    {
        auto pcReboot = std::make_unique<CCommsMessage>();
        const uint32_t ulZero = 0;
        pcReboot->vBuild(DEVICE_LEVEL_CHANNEL, 0, REBOOT_DEVICE, sizeof(ulZero), &ulZero, false);
        vAddCommsMessage(std::move(pcReboot));
        std::printf("Rebooting device...\n");
        // The state is settled before the final progress goes out, so by then the upload is
        // inactive and its success can be taken.
        m_bFirmwareUpgradeActive = false;
        m_bFirmwareUploadSucceeded = true;
        m_cFirmwareImage.vClose();
        vReportFirmwareProgress(FIRMWARE_PROGRESS_COMPLETE);
        return true;
    }
    default:
        if (!bHasCode)
            return true;
        std::printf("Firmware load error code %d\n", static_cast<int>(ulCode));
        vEndFirmwareUpload("Firmware load failed, error code " + std::to_string(ulCode));
        return true;
    }
}

// Does nothing when no upload is running, so losing the unit at other times brings no firmware
// message.
void CDSPDevice::vEndFirmwareUploadOnLoss()
{
    if (m_bFirmwareUpgradeActive)
        vEndFirmwareUpload("Firmware load failed, the device stopped answering");
}

// Hands out a success once: reading and clearing happen under one lock, so two callers cannot both
// receive it.
bool CDSPDevice::bTakeFirmwareUploadSuccess()
{
    CDeviceLock cLock(m_cMutex);
    const bool bSucceeded = m_bFirmwareUploadSucceeded;
    m_bFirmwareUploadSucceeded = false;
    return bSucceeded;
}

// Uses up the success flag. True means an upload had succeeded, even when the core's record holds
// no positive version; ulVersion then keeps its old value.
bool CDSPDevice::bTakeUploadedFirmwareVersion(uint32_t ulFirmwareSlot, uint32_t& ulVersion)
{
    if (!bTakeFirmwareUploadSuccess())
        return false;
    const int32_t lNewest = m_pcCore->cGetFirmwareRecord(static_cast<CCore::EFirmwareSlot>(ulFirmwareSlot)).m_lVersion;
    CDeviceLock cLock(m_cMutex);
    if (lNewest > 0)
        ulVersion = static_cast<uint32_t>(lNewest);
    return true;
}

// A zero version on either side counts as unknown and gives false, so only two known versions are
// compared.
bool CDSPDevice::bIsNewerFirmwareIn(uint32_t ulFirmwareSlot)
{
    const uint32_t ulVersion = ulGetFirmwareVersion();
    const int32_t lNewest = m_pcCore->cGetFirmwareRecord(static_cast<CCore::EFirmwareSlot>(ulFirmwareSlot)).m_lVersion;
    return ulVersion != 0 && lNewest > 0 && ulVersion < static_cast<uint32_t>(lNewest);
}

// The success flag has been false since the start and stays so. The message is posted rather than
// shown, so the caller does not wait for the user.
void CDSPDevice::vEndFirmwareUpload(const std::string& strReason)
{
    m_bFirmwareUpgradeActive = false;
    m_cFirmwareImage.vClose();
    vPostMessageBox(CXPString(strReason));
}
