#include "devsim/CSimJuxUnit.h"

namespace
{
constexpr uint32_t MSG_GET_REMOTE_FILE_INFO = 161;
constexpr uint32_t MSG_SET_NEW_XOVER = 132;
constexpr uint32_t WHOLE_CHANNEL = 0xFFFFFFFF;
} // namespace

CSimSectionedImage CSimJuxUnit::cEmptyImage()
{
    return CSimSectionedImage({4 * INPUT_STRIDE, 4 * INPUT_STRIDE, 16 * DELAY_SLOT, 64 * GAIN_SLOT, 64 * GAIN_SLOT,
                               4 * OUTPUT_STRIDE, 4 * OUTPUT_STRIDE},
                              NUM_PRESETS, {GET_NETWORK_INPUT_NAMES, GET_NETWORK_OUTPUT_NAMES}, 16);
}

CSimJuxUnit::CSimJuxUnit(CSimUnit& cUnit) : m_cSettings(cUnit, cEmptyImage())
{
    cUnit.vSetHandler(MSG_GET_REMOTE_FILE_INFO,
                      [](const CSimRecord& cRequest)
                      {
                          CSimRecord cAnswer{SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, MSG_GET_REMOTE_FILE_INFO, {}};
                          CSimRecord::vAppendWord(cAnswer.m_achPayload, 0);
                          return std::vector<CSimRecord>{cAnswer};
                      });
    cUnit.vSetChannelHandler([this](const CSimRecord& cRequest) { return cChannel(cRequest); });
}

CSimJuxUnit::~CSimJuxUnit()
{
    cUnit().vSetHandler(MSG_GET_REMOTE_FILE_INFO, {});
    cUnit().vSetChannelHandler({});
}

void CSimJuxUnit::vSetChannelRecord(int32_t lChannel, std::vector<uint8_t> achRecord)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cChannelRecords[lChannel] = std::move(achRecord);
}

void CSimJuxUnit::vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo)
{
    cUnit().vSend(cTo, CSimRecord{SIM_DEVICE_CHANNEL, 0, MSG_SET_NEW_XOVER, {}}.achBytes());
}

std::vector<CSimRecord> CSimJuxUnit::cChannel(const CSimRecord& cRequest)
{
    if (cRequest.m_ulBlock == WHOLE_CHANNEL && cRequest.m_ulMessageID == SIM_MSG_GET_DEVICE_INFO)
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const auto itRecord = m_cChannelRecords.find(cRequest.m_lChannel);
        if (itRecord != m_cChannelRecords.end())
            return {CSimRecord{cRequest.m_lChannel, WHOLE_CHANNEL, SIM_MSG_GET_DEVICE_INFO, itRecord->second}};
    }
    return {CSimRecord::cAckFor(cRequest)};
}
