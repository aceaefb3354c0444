/*
 * Answers the remote-file messages from three buffers: the header, the finished file and the store
 * in progress. Blocks gather in the last of these and replace the file only on the finish message,
 * so reads meanwhile still return the previous file. One mutex guards all of it, since the
 * handlers and the getters may run on different threads.
 */
#include "devsim/CSimJuxRemoteFile.h"

#include <algorithm>

CSimJuxRemoteFile::CSimJuxRemoteFile(CSimUnit& cUnit) : m_cUnit(cUnit)
{
    for (const uint32_t ulID : MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return cAnswer(cRequest); });
}

CSimJuxRemoteFile::~CSimJuxRemoteFile()
{
    for (const uint32_t ulID : MESSAGE_IDS)
        m_cUnit.vSetHandler(ulID, {});
}

std::vector<uint8_t> CSimJuxRemoteFile::achInfo() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achInfo;
}

std::vector<uint8_t> CSimJuxRemoteFile::achData() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achData;
}

// Runs with the lock already held by cAnswer. After two full blocks 2048 bytes are stored, so
// block 2 is next and block 1 may come again. A short block ends the sequence: with 1324 bytes
// stored no further block starts at the end, and only that last one can be repeated.
bool CSimJuxRemoteFile::bTakeBlock(uint32_t ulBlock, const std::vector<uint8_t>& achBlock)
{
    const uint64_t ullStart = uint64_t{ulBlock} * BLOCK_BYTES;
    const bool bNext = ullStart == m_achStoring.size();
    // The flag is needed because a new store leaves the old start position in place.
    const bool bLastAgain = m_bTookBlock && ullStart == m_ullLastBlockStart;
    if (!bNext && !bLastAgain)
        return false;
    // Cuts off the earlier copy of a repeated block, so it is replaced and not appended twice; for
    // the next block this changes nothing.
    m_achStoring.resize(ullStart);
    m_achStoring.insert(m_achStoring.end(), achBlock.begin(), achBlock.end());
    m_bTookBlock = true;
    m_ullLastBlockStart = ullStart;
    return true;
}

std::vector<CSimRecord> CSimJuxRemoteFile::cAnswer(const CSimRecord& cRequest)
{
    const std::vector<uint8_t>& achPayload = cRequest.m_achPayload;
    CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    std::lock_guard<std::mutex> cLock(m_cMutex);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_START_REMOTE_FILE_STORE:
        m_achStoring.clear();
        m_bTookBlock = false;
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_SEND_REMOTE_FILE_BLOCK:
        CSimRecord::vAppendWord(cAnswer.m_achPayload, bTakeBlock(cRequest.m_ulBlock, achPayload) ? 0 : 1);
        CSimRecord::vAppendWord(cAnswer.m_achPayload, cRequest.m_ulBlock);
        break;
    case SIM_MSG_FINISH_REMOTE_FILE_STORE:
        m_achData = m_achStoring;
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_SET_REMOTE_FILE_INFO:
        m_achInfo = achPayload;
        CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
        break;
    case SIM_MSG_GET_REMOTE_FILE_INFO:
        CSimRecord::vAppendWord(cAnswer.m_achPayload, static_cast<uint32_t>(m_achInfo.size()));
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), m_achInfo.begin(), m_achInfo.end());
        break;
    case SIM_MSG_GET_REMOTE_FILE_BLOCK:
    {
        if (achPayload.size() < 4)
            return {CSimRecord::cAckFor(cRequest)};
        // Clamping the start to the file size keeps the subtraction below from wrapping; a block
        // past the end gives count 0. With a 2500-byte file, block 2 asked for 1024 bytes starts
        // at 2048 and returns 452.
        const uint64_t ullFrom = std::min<uint64_t>(uint64_t{cRequest.m_ulBlock} * BLOCK_BYTES, m_achData.size());
        const uint64_t ullCount =
            std::min<uint64_t>({CSimRecord::ulReadWord(achPayload.data()), BLOCK_BYTES, m_achData.size() - ullFrom});
        CSimRecord::vAppendWord(cAnswer.m_achPayload, cRequest.m_ulBlock);
        CSimRecord::vAppendWord(cAnswer.m_achPayload, static_cast<uint32_t>(ullCount));
        cAnswer.m_achPayload.insert(cAnswer.m_achPayload.end(), m_achData.begin() + ullFrom,
                                    m_achData.begin() + ullFrom + ullCount);
        break;
    }
    default:
        return {CSimRecord::cAckFor(cRequest)};
    }
    return {cAnswer};
}
