/*
 * Plays the unit's side of a firmware load, answering each request according to a plan and
 * collecting the blocks it receives. A start request clears the previous load; one mutex guards
 * the plan, the bytes and the reboot flag.
 */
#include "devsim/CSimFirmwareReceiver.h"

void CSimFirmwareReceiver::vSetPlan(const CSimFirmwarePlan& cPlan)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cPlan = cPlan;
}

std::vector<uint8_t> CSimFirmwareReceiver::achFirmware() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_achFirmware;
}

bool CSimFirmwareReceiver::bRebooted() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    return m_bRebooted;
}

CSimRecord CSimFirmwareReceiver::cLoadError(uint32_t ulCode)
{
    return CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_FIRMWARE_LOAD_ERROR, CSimRecord::achWord(ulCode)};
}

std::vector<CSimRecord> CSimFirmwareReceiver::cAnswer(const CSimRecord& cRequest)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    switch (cRequest.m_ulMessageID)
    {
    case SIM_MSG_START_FIRMWARE_LOAD:
        m_achFirmware.clear();
        m_ulNextBlock = 0;
        m_bRebooted = false;
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_START_FIRMWARE_LOAD,
                           CSimRecord::achWord(m_cPlan.m_ulStartError)}};
    case SIM_MSG_SEND_FIRMWARE_BLOCK:
    {
        const int64_t lBlock = cRequest.m_ulBlock;
        // Returns before storing, so a block that gets no answer is not kept either.
        if (m_cPlan.m_lSilentFromBlock >= 0 && lBlock >= m_cPlan.m_lSilentFromBlock)
            return {};
        // Only the next expected block is appended, but others are still answered: blocks 0, 1, 1,
        // 2 are stored as 0, 1, 2, with four answers.
        if (cRequest.m_ulBlock == m_ulNextBlock)
        {
            m_achFirmware.insert(m_achFirmware.end(), cRequest.m_achPayload.begin(), cRequest.m_achPayload.end());
            ++m_ulNextBlock;
        }
        // A block answered with the planned error has already been stored if it was the expected
        // one.
        const uint32_t ulCode = lBlock == m_cPlan.m_lErrorBlock ? m_cPlan.m_ulBlockError : 0;
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_SEND_FIRMWARE_BLOCK,
                           CSimRecord::achWord(ulCode)}};
    }
    case SIM_MSG_FINISH_FIRMWARE_LOAD:
        return {CSimRecord{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_FINISH_FIRMWARE_LOAD, {}}};
    // Any other message id counts as a reboot and gets no answer.
    default:
        m_bRebooted = true;
        return {};
    }
}
