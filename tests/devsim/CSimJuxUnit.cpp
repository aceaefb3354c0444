#include "devsim/CSimJuxUnit.h"

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage()), m_cRemoteFile(cUnit)
{
    cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
    for (const uint32_t ulID : CSimFirmwareReceiver::MESSAGE_IDS)
        cUnit.vSetHandler(ulID, [this](const CSimRecord& cRequest) { return m_cFirmware.cAnswer(cRequest); });
}

CSimJuxUnit::~CSimJuxUnit()
{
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
