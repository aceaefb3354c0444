#include "devsim/CSimJuxUnit.h"

#include <algorithm>

namespace
{
constexpr uint32_t REMOTE_FILE_MESSAGES[] = {SIM_MSG_START_REMOTE_FILE_STORE,  SIM_MSG_SEND_REMOTE_FILE_BLOCK,
                                             SIM_MSG_FINISH_REMOTE_FILE_STORE, SIM_MSG_GET_REMOTE_FILE_INFO,
                                             SIM_MSG_GET_REMOTE_FILE_BLOCK,    SIM_MSG_SET_REMOTE_FILE_INFO};
constexpr uint32_t REMOTE_FILE_BLOCK = 1024;
} // namespace

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage())
{
    for (const uint32_t ulID : REMOTE_FILE_MESSAGES)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cRemoteFile(cRequest); });
    cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

CSimJuxUnit::~CSimJuxUnit()
{
    for (const uint32_t ulID : REMOTE_FILE_MESSAGES)
        cUnit().vSetHandler(ulID, {});
    cUnit().vSetChannelHandler({});
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit().vSetHandler(ulID, {});
}

void CSimJuxUnit::vSetChannelRecord(int32_t lChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cChannelRecords[lChannel] = std::move(achRecord);
}

void CSimJuxUnit::vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo)
{
    cUnit().vSend(cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_SET_NEW_XOVER, {}}.achBytes());
}

std::vector<CSimRecord> CSimJuxUnit::cChannel(const CSimRecord& cRequest)
{
    if (cRequest.m_ulBlock == SIM_ALL_BLOCKS && cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const auto itRecord = m_cChannelRecords.find(cRequest.m_lChannel);
        if (itRecord != m_cChannelRecords.end())
            return {CSimRecord{cRequest.m_lChannel, SIM_ALL_BLOCKS, SIM_MSG_GET_DEVICE_INFO, itRecord->second}};
    }
    return {CSimRecord::cAckFor(cRequest)};
}

std::vector<uint8_t> CSimJuxUnit::achRemoteFileInfo() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achRemoteFileInfo;
}

std::vector<uint8_t> CSimJuxUnit::achRemoteFileData() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achRemoteFileData;
}

std::vector<CSimRecord> CSimJuxUnit::cRemoteFile(const CSimRecord& cRequest)
{
    const std::vector<uint8_t>& achPayload = cRequest.m_achPayload;
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    std::lock_guard<std::mutex> cLock(m_cMutex);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_START_REMOTE_FILE_STORE:
        m_achStoring.clear();
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_SEND_REMOTE_FILE_BLOCK:
    {
        const bool bNext = uint64_t{cRequest.m_ulBlock} * REMOTE_FILE_BLOCK == m_achStoring.size();
        if (bNext)
            m_achStoring.insert(m_achStoring.end(), achPayload.begin(), achPayload.end());
        CSimRecord::vAppendWord(cAnswer.m_achPayload, bNext ? 0 : 1);
        CSimRecord::vAppendWord(cAnswer.m_achPayload, cRequest.m_ulBlock);
        break;
    }
    case SIM_MSG_FINISH_REMOTE_FILE_STORE:
        m_achRemoteFileData = m_achStoring;
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_SET_REMOTE_FILE_INFO:
        m_achRemoteFileInfo = achPayload;
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_GET_REMOTE_FILE_INFO:
        CSimRecord::vAppendWord(cAnswer.m_achPayload, static_cast<uint32_t>(m_achRemoteFileInfo.size()));
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), m_achRemoteFileInfo.begin(), m_achRemoteFileInfo.end());
        break;
    case SIM_MSG_GET_REMOTE_FILE_BLOCK:
    {
        if (achPayload.size() < 4)
            return {CSimRecord::cAckFor(cRequest)};
        const uint64_t ullFrom =
            std::min<uint64_t>(uint64_t{cRequest.m_ulBlock} * REMOTE_FILE_BLOCK, m_achRemoteFileData.size());
        const uint64_t ullCount = ullFrom >= m_achRemoteFileData.size()
                                      ? 0
                                      : std::min<uint64_t>({CSimRecord::ulReadWord(achPayload.data()),
                                                            REMOTE_FILE_BLOCK, m_achRemoteFileData.size() - ullFrom});
        CSimRecord::vAppendWord(cAnswer.m_achPayload, cRequest.m_ulBlock);
        CSimRecord::vAppendWord(cAnswer.m_achPayload, static_cast<uint32_t>(ullCount));
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), m_achRemoteFileData.begin() + ullFrom,
                                    m_achRemoteFileData.begin() + ullFrom + ullCount);
        break;
    }
    default:
        return {CSimRecord::cAckFor(cRequest)};
    }
    return {cAnswer};
}
