// The wall-panel remote file a Jux unit keeps: stored block by block, each block sent when the unit has taken the
// one before, the header last; read back block by block after connecting. The unit's replies drive both; while a
// store runs, replies to the connect read are dropped, as the unit will hold the file being stored. A store that
// the unit refuses or stops answering ends, and the user is told; the copy is again the one the unit held.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CommsMessageIDs.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t STORE_START_TIMEOUT_MS = 30;
constexpr uint32_t BLOCK_TIMEOUT_MS = 150;
constexpr uint32_t BLOCK_BYTES = CRemoteFile::STORE_BLOCK_SIZE;
// The least a store step's reply carries: a block's result and number, the finish's and the header's result.
constexpr uint32_t BLOCK_REPLY_BYTES = 8;
constexpr uint32_t RESULT_REPLY_BYTES = 4;

uint32_t ulWordAt(const uint8_t* pchPayload, uint32_t ulOffset)
{
    uint32_t ulValue = 0;
    std::memcpy(&ulValue, pchPayload + ulOffset, 4);
    return ulValue;
}

std::unique_ptr<CCommsMessage> pcBlockMessage(uint32_t ulMessageID, uint32_t ulBlock, const void* pchPayload,
                                              uint32_t ulLength, uint32_t ulTimeout)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(CControlBinding::CHANNEL_DEVICE, ulBlock, ulMessageID, ulLength, pchPayload, true);
    pcMessage->m_ulTimeout = ulTimeout;
    return pcMessage;
}

// A step of a store waits for the unit's own reply, which drives the next step: an acknowledgement alone leaves
// it to be sent again, and finally given up.
std::unique_ptr<CCommsMessage> pcStoreStep(uint32_t ulMessageID, uint32_t ulBlock, const void* pchPayload,
                                           uint32_t ulLength, uint32_t ulTimeout, uint32_t ulLeastReplyBytes)
{
    std::unique_ptr<CCommsMessage> pcMessage = pcBlockMessage(ulMessageID, ulBlock, pchPayload, ulLength, ulTimeout);
    pcMessage->m_bNeedsData = true;
    pcMessage->m_ulLeastReplyBytes = ulLeastReplyBytes;
    return pcMessage;
}
} // namespace

bool CJuxDevice::bIsRemoteFileStoreReply(uint32_t ulMessageID)
{
    return ulMessageID == START_REMOTE_FILE_STORE || ulMessageID == SEND_REMOTE_FILE_BLOCK ||
           ulMessageID == FINISH_REMOTE_FILE_STORE || ulMessageID == SET_REMOTE_FILE_INFO;
}

void CJuxDevice::vStartRemoteFileStore(CRemoteFile& cFile, CRemoteFileLoadSaveInfo& cProgress)
{
    CDeviceLock cLock(m_cMutex);
    // A store started over a running one falls back to what the unit held before either.
    if (!m_bStoringRemoteFile)
        m_cRemoteFileBeforeStore = m_cRemoteFile;
    m_cRemoteFile = cFile;
    m_cRemoteFile.vPrepareStore(m_cMACAddress);
    m_bStoringRemoteFile = true;
    m_bStoreHeaderSent = false;
    m_achRemoteFileData.clear();
    cProgress.m_bInProgress = true;
    cProgress.m_lBlocksDone = 0;
    cProgress.m_lTotalBlocks = static_cast<int32_t>(m_cRemoteFile.ulGetNumStoreBlocks());
    const uint32_t ulSize = m_cRemoteFile.ulGetStoreImageSize();
    vAddCommsMessage(pcStoreStep(START_REMOTE_FILE_STORE, 0, &ulSize, 4, STORE_START_TIMEOUT_MS, 0));
}

void CJuxDevice::vEndRemoteFileStore(const char* pchReason)
{
    if (!m_bStoringRemoteFile)
        return;
    m_bStoringRemoteFile = false;
    m_cRemoteFile = m_cRemoteFileBeforeStore;
    m_cRemoteFileBeforeStore.vClear();
    vReportStoreProgress(0);
    if (pchReason != nullptr)
        vPostMessageBox(CXPString(pchReason));
}

void CJuxDevice::vReportStoreProgress(uint32_t ulBlocksDone)
{
    // The progress goes to the editor as a value: the editor's pages and items are the main thread's, and its
    // refresh asks every device for its targets, so it runs once this device's mutex is let go.
    CControlMessage cProgress(
        CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SET_STORE_PROGRESS, 0, 0));
    cProgress.m_lValueKind = VALUE_MULTIPLE;
    cProgress.m_lValue = static_cast<int32_t>(ulBlocksDone);
    vRunAfterRelease(
        [cProgress](CDevice& cDevice)
        {
            std::vector<CXPRect> cRects;
            cDevice.m_pcCore->vHandleControlMessage(cProgress, cRects, nullptr, false, false, false);
        });
}

void CJuxDevice::vRequestGivenUp(const CCommsMessage& cMessage)
{
    if (bIsRemoteFileStoreReply(cMessage.m_ulMessageID))
        vEndRemoteFileStore(REMOTE_FILE_STORE_STOPPED);
    CDSPDevice::vRequestGivenUp(cMessage);
}

void CJuxDevice::vSyncSettingsOnConnect(uint32_t ulGoOnlineMode)
{
    vEndRemoteFileStore(REMOTE_FILE_STORE_STOPPED);
    CDSPDevice::vSyncSettingsOnConnect(ulGoOnlineMode);
}

void CJuxDevice::vDeleteRemoteFile()
{
    std::printf("vDeleteRemoteFile()\n");
    CDeviceLock cLock(m_cMutex);
    vEndRemoteFileStore(nullptr);
    m_cRemoteFile.vClear();
    CXPArchive cArchive;
    m_cRemoteFile.m_cInfo.bSerialise(cArchive);
    const auto ulLength = static_cast<uint32_t>(cArchive.lGetPosition());
    const std::unique_ptr<char[]> pchImage = cArchive.pchCopyBytes(ulLength, 0);
    vAddCommsMessage(pcBlockMessage(SET_REMOTE_FILE_INFO, 0, pchImage.get(), ulLength, BLOCK_TIMEOUT_MS));
}

bool CJuxDevice::bHasRemoteFile()
{
    CDeviceLock cLock(m_cMutex);
    return !m_cRemoteFile.m_cInfo.bIsEmpty();
}

void CJuxDevice::vSendRemoteFileBlock(uint32_t ulBlock)
{
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBlock = m_cRemoteFile.pchGetStoreBlock(ulBlock, ulLength);
    if (pchBlock == nullptr || ulLength == 0)
    {
        if (ulBlock == 0)
        {
            vEndRemoteFileStore(nullptr);
            return;
        }
        const uint32_t ulZero = 0;
        vAddCommsMessage(pcStoreStep(FINISH_REMOTE_FILE_STORE, 0, &ulZero, 4, BLOCK_TIMEOUT_MS, RESULT_REPLY_BYTES));
        std::printf("Finishing remote file load...\n");
        return;
    }
    vAddCommsMessage(
        pcStoreStep(SEND_REMOTE_FILE_BLOCK, ulBlock, pchBlock.get(), ulLength, BLOCK_TIMEOUT_MS, BLOCK_REPLY_BYTES));
    std::printf("Sending remote file block %u\n", ulBlock);
}

void CJuxDevice::vHandleRemoteFileMessage(uint32_t ulMessageID, uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    // The store's replies answer its own requests only: one of an ended store changes nothing.
    if (bIsRemoteFileStoreReply(ulMessageID) && ulMessageID != SET_REMOTE_FILE_INFO && !m_bStoringRemoteFile)
        return;
    switch (ulMessageID)
    {
    case START_REMOTE_FILE_STORE:
        vSendRemoteFileBlock(0);
        return;
    case SEND_REMOTE_FILE_BLOCK:
    {
        if (ulPayloadLength < BLOCK_REPLY_BYTES)
            return;
        // A refused block ends the store; the user may start it again.
        if (const uint32_t ulResult = ulWordAt(pchPayload, 0); ulResult != 0)
        {
            vEndRemoteFileStore(
                (boost::format("Remote file store failed, error code %d") % static_cast<int>(ulResult)).str().c_str());
            return;
        }
        const uint32_t ulDone = ulWordAt(pchPayload, 4) + 1;
        vSendRemoteFileBlock(ulDone);
        vReportStoreProgress(ulDone);
        return;
    }
    case FINISH_REMOTE_FILE_STORE:
    {
        if (ulPayloadLength >= 4)
            std::printf("Received FINISH_REMOTE_FILE_STORE retVal = %d\n", static_cast<int>(ulWordAt(pchPayload, 0)));
        m_cRemoteFile.vPrepareStore(m_cMACAddress);
        uint32_t ulLength = 0;
        const std::unique_ptr<char[]> pchInfo = m_cRemoteFile.pchGetInfoImage(ulLength);
        if (pchInfo == nullptr || ulLength == 0)
        {
            vEndRemoteFileStore(nullptr);
            return;
        }
        vAddCommsMessage(
            pcStoreStep(SET_REMOTE_FILE_INFO, 0, pchInfo.get(), ulLength, BLOCK_TIMEOUT_MS, RESULT_REPLY_BYTES));
        m_bStoreHeaderSent = true;
        std::printf("Sending SET_REMOTE_FILE_INFO size = %u\n", ulLength);
        return;
    }
    case SET_REMOTE_FILE_INFO:
        // The store's header is stored: the store is complete, and the copy is what the unit holds. The reply to a
        // deletion sent before the store began completes nothing.
        if (m_bStoringRemoteFile && m_bStoreHeaderSent)
        {
            m_bStoringRemoteFile = false;
            m_cRemoteFileBeforeStore.vClear();
        }
        if (ulPayloadLength >= 4)
            std::printf("Received SET_REMOTE_FILE_INFO retVal = %d\n", static_cast<int>(ulWordAt(pchPayload, 0)));
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        return;
    case GET_REMOTE_FILE_INFO:
        if (!m_bStoringRemoteFile)
            vHandleRemoteFileInfo(ulPayloadLength, pchPayload);
        return;
    case GET_REMOTE_FILE_BLOCK:
        if (!m_bStoringRemoteFile)
            vHandleRemoteFileBlock(ulPayloadLength, pchPayload);
        return;
    default:
        return;
    }
}

void CJuxDevice::vRequestRemoteFileBlock(uint32_t ulBlock, uint32_t ulBytes)
{
    vAddCommsMessage(pcBlockMessage(GET_REMOTE_FILE_BLOCK, ulBlock, &ulBytes, 4, BLOCK_TIMEOUT_MS));
    std::printf("Sending GET_REMOTE_FILE_BLOCK ulBlockSize = %u\n", ulBytes);
}

void CJuxDevice::vHandleRemoteFileInfo(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 4)
        return;
    const uint32_t ulInfoLength = ulWordAt(pchPayload, 0);
    if (ulInfoLength > ulPayloadLength - 4)
        return;
    m_achRemoteFileData.clear();
    if (ulInfoLength == 0)
    {
        m_cRemoteFile.vClear();
        std::printf("Remote File for Jux Device : %s is empty\n", m_strName.strGetString().c_str());
    }
    else if (!bReadRemoteFileInfo(pchPayload + 4, ulInfoLength, m_cRemoteFile.m_cInfo))
        return;
    const CRemoteFileInfo& cInfo = m_cRemoteFile.m_cInfo;
    if (cInfo.bIsEmpty() || cInfo.m_lSize <= 0)
        return;
    vRequestRemoteFileBlock(0, std::min(static_cast<uint32_t>(cInfo.m_lSize), BLOCK_BYTES));
}

void CJuxDevice::vHandleRemoteFileBlock(uint32_t ulPayloadLength, const uint8_t* pchPayload)
{
    if (ulPayloadLength < 8)
        return;
    const uint32_t ulBlock = ulWordAt(pchPayload, 0);
    const uint32_t ulBytes = ulWordAt(pchPayload, 4);
    const CRemoteFileInfo& cInfo = m_cRemoteFile.m_cInfo;
    // Blocks arrive in order, each inside the size the header announced and only after it.
    const uint64_t ullSize = cInfo.m_lSize > 0 ? static_cast<uint64_t>(cInfo.m_lSize) : 0;
    if (ullSize == 0 || ulBytes > ulPayloadLength - 8 ||
        uint64_t{ulBlock} * BLOCK_BYTES != m_achRemoteFileData.size() || m_achRemoteFileData.size() + ulBytes > ullSize)
        return;
    m_achRemoteFileData.insert(m_achRemoteFileData.end(), pchPayload + 8, pchPayload + 8 + ulBytes);
    const auto ulReceived = static_cast<uint32_t>(m_achRemoteFileData.size());
    if (ulReceived < ullSize)
    {
        vRequestRemoteFileBlock(ulBlock + 1, std::min(static_cast<uint32_t>(ullSize) - ulReceived, BLOCK_BYTES));
        return;
    }
    const CRemoteFileInfo cAnnounced = cInfo;
    if (m_cRemoteFile.bLoadFromBuffer(m_achRemoteFileData.data(), ulReceived))
    {
        std::printf("Got Remote File for Jux Device : %s, size = %u\n", m_strName.strGetString().c_str(), ulReceived);
        m_cRemoteFile.vPrintDebug();
    }
    else
        m_cRemoteFile.m_cInfo = cAnnounced;
    m_achRemoteFileData.clear();
}
