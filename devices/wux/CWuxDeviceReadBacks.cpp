// Records the unit answers with a bare result word: channel data, channel limits, module records and module
// sources. Such a result names nothing, so a late or repeated one cannot be told from the right one and may
// complete a record the unit never took. Each of these records is therefore read back once it counts as answered,
// by a request whose answer names the record, and sent again while the unit holds something else. A record read
// back as sent is remembered until a message that may change it is answered or the unit reports a change of its
// own: the same bytes sent again need no read, as the unit holds them whether or not that send reached it.
#include "devices/wux/CWuxDevice.h"

#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// A unit that keeps answering with other bytes (one that rounds a value, say) is not sent the record for ever.
constexpr uint32_t MAX_READ_BACK_RESENDS = 3;
// Where the bytes a read answers stop naming the record: the item and set words, and the set's count word where
// the read gives one.
constexpr uint32_t NAMED_WORDS_BYTES = 8;
constexpr uint32_t COUNTED_BYTES = 12;
} // namespace

bool CWuxDevice::bIsReadBack(uint32_t ulMessageID)
{
    return ulMessageID == MSG_SET_CHANNEL_DATA || ulMessageID == MSG_SET_CHANNEL_LIMITS ||
           ulMessageID == MSG_SET_MODULE_INFO || ulMessageID == MSG_SET_MODULE_SOURCES;
}

void CWuxDevice::vForgetHeldRecords(const CCommsMessage& cMessage)
{
    // Reads, the records themselves (each compared when answered), the memory information (names, flags, FIR and
    // module order), the FIR data and the name change none of them.
    const uint32_t ulMessageID = cMessage.m_ulMessageID;
    if (cMessage.m_lChannel == DEVICE_LEVEL_CHANNEL &&
        (bIsFetchRead(ulMessageID) || bIsReadBack(ulMessageID) || ulMessageID == GET_DEVICE_INFO ||
         ulMessageID == GET_PRESET_DIRECTORY || ulMessageID == SET_MEMORY_INFO || ulMessageID == SET_FIR_CONFIG ||
         ulMessageID == SET_FIR_DATA_BLOCK || ulMessageID == SET_FIR_NAMES || ulMessageID == SET_DEVICE_NAME))
        return;
    // An edit of a current channel changes that channel's current records only; anything else may change any.
    const bool bChannelEdit = cMessage.m_lChannel >= 0 && cMessage.m_lChannel < static_cast<int32_t>(MAX_CHANNELS);
    std::erase_if(m_cHeldRecords,
                  [&cMessage, bChannelEdit](const CHeldRecord& cHeld)
                  {
                      const CReadBack& cRecord = cHeld.cRecord;
                      return !bChannelEdit ||
                             (cRecord.ulPreset == 0 && cRecord.ulItem == static_cast<uint32_t>(cMessage.m_lChannel) &&
                              (cRecord.ulSetID == MSG_SET_CHANNEL_DATA || cRecord.ulSetID == MSG_SET_CHANNEL_LIMITS));
                  });
}

void CWuxDevice::vForgetUnitRecords()
{
    m_cReadBacks.clear();
    m_cHeldRecords.clear();
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcReadBackRequest(const CReadBack& cRecord) const
{
    std::unique_ptr<CCommsMessage> pcRead;
    if (cRecord.ulSetID == MSG_SET_CHANNEL_DATA && cRecord.ulPreset == 0)
        pcRead = pcBuildGetChannelDataMessage(cRecord.ulItem);
    else if (cRecord.ulSetID == MSG_SET_CHANNEL_DATA)
        pcRead = pcBuildGetPresetDataMessage(cRecord.ulPreset - 1, cRecord.ulItem);
    else if (cRecord.ulSetID == MSG_SET_CHANNEL_LIMITS)
        pcRead = pcBuildGetChannelLimitsMessage(cRecord.ulItem, cRecord.ulPreset);
    else if (cRecord.ulSetID == MSG_SET_MODULE_INFO)
        pcRead = pcBuildGetModuleInfoMessage(cRecord.ulItem, cRecord.ulPreset);
    else
        pcRead = pcBuildGetModuleSourcesMessage(cRecord.ulItem, cRecord.ulPreset);
    // A unit that holds nothing for the record acknowledges its read: that too says the record must go again, so
    // here the acknowledgement answers the read rather than leaving it outstanding until it is given up unseen.
    if (pcRead)
        pcRead->m_bNeedsData = false;
    return pcRead;
}

std::unique_ptr<CCommsMessage> CWuxDevice::pcBuildReadBackRecord(const CReadBack& cRecord) const
{
    switch (cRecord.ulSetID)
    {
    case MSG_SET_CHANNEL_DATA:
        return pcBuildChannelDataMessage(cRecord.ulItem, cRecord.ulPreset);
    case MSG_SET_CHANNEL_LIMITS:
        return pcBuildChannelLimitsMessage(cRecord.ulItem, cRecord.ulPreset);
    case MSG_SET_MODULE_INFO:
        return pcBuildModuleInfoMessage(cRecord.ulItem, cRecord.ulPreset);
    default:
        return pcBuildModuleSourcesMessage(cRecord.ulItem, cRecord.ulPreset);
    }
}

bool CWuxDevice::bUnitHolds(const CReadBack& cRecord, const CCommsRecord& cAnswer) const
{
    const std::unique_ptr<CCommsMessage> pcSent = pcBuildReadBackRecord(cRecord);
    if (!pcSent || cAnswer.bIsAcknowledgement() || cAnswer.m_pchPayload == nullptr)
        return false;
    const uint8_t* pchSent = pcSent->pchGetPayload();
    const uint32_t ulSent = pcSent->m_ulPayloadLength;
    // The unit's record of a current channel lays the sent blocks out behind the same leading words, as far as it
    // goes; every other read gives the sent bytes behind the words that name them.
    if (cRecord.ulSetID == MSG_SET_CHANNEL_DATA && cRecord.ulPreset == 0)
    {
        const uint32_t ulEnd = ulChannelRecordBytes(cRecord.ulItem);
        return ulSent >= ulEnd && cAnswer.m_ulPayloadLength >= ulEnd &&
               std::memcmp(pchSent + COUNTED_BYTES, cAnswer.m_pchPayload + COUNTED_BYTES, ulEnd - COUNTED_BYTES) == 0;
    }
    // The module sources' read gives no count word.
    const uint32_t ulSentFrom = cRecord.ulSetID == MSG_SET_MODULE_SOURCES ? COUNTED_BYTES : NAMED_WORDS_BYTES;
    return ulSent >= ulSentFrom && cAnswer.m_ulPayloadLength == ulSent - ulSentFrom + NAMED_WORDS_BYTES &&
           std::memcmp(pchSent + ulSentFrom, cAnswer.m_pchPayload + NAMED_WORDS_BYTES, ulSent - ulSentFrom) == 0;
}

bool CWuxDevice::bTakeAnswer(const CCommsMessage& cAnswered, const CCommsRecord& cRecord)
{
    // One message is out at a time, so its answer comes after whatever it changed on the unit.
    vForgetHeldRecords(cAnswered);
    const uint8_t* pchPayload = cAnswered.pchGetPayload();
    if (cAnswered.m_lChannel != DEVICE_LEVEL_CHANNEL || pchPayload == nullptr || cAnswered.m_ulPayloadLength < 4)
        return false;
    if (bIsReadBack(cAnswered.m_ulMessageID))
    {
        if (cAnswered.m_ulPayloadLength < 8)
            return false;
        const CReadBack cSent{cAnswered.m_ulMessageID, ulWord(pchPayload, 0), ulWord(pchPayload, 4)};
        // A record of no channel, slot or set the device has is left as it was answered.
        const bool bHeld = cSent.ulSetID == MSG_SET_CHANNEL_DATA ? cSent.ulItem < MAX_CHANNELS
                                                                 : pcBuildReadBackRecord(cSent) != nullptr;
        if (!bHeld || cSent.ulPreset > NUM_PRESETS)
            return false;
        const auto it = std::find(m_cReadBacks.begin(), m_cReadBacks.end(), cSent);
        const auto itHeld = std::find_if(m_cHeldRecords.begin(), m_cHeldRecords.end(),
                                         [&cSent](const CHeldRecord& cHeld) { return cHeld.cRecord == cSent; });
        if (itHeld != m_cHeldRecords.end())
        {
            if (it == m_cReadBacks.end() && itHeld->achPayload.size() == cAnswered.m_ulPayloadLength &&
                std::equal(itHeld->achPayload.begin(), itHeld->achPayload.end(), pchPayload))
                return false;
            // Until the read tells, the unit may hold the bytes that went or the old ones.
            m_cHeldRecords.erase(itHeld);
        }
        if (it == m_cReadBacks.end())
            m_cReadBacks.push_back(cSent);
        if (std::unique_ptr<CCommsMessage> pcRead = pcReadBackRequest(cSent))
            vQueueCommsMessage(std::move(pcRead), EQueueRule::HEAD);
        return false;
    }
    // The read of a record waiting for it, known by its request.
    const auto it = std::find_if(m_cReadBacks.begin(), m_cReadBacks.end(),
                                 [this, &cAnswered](const CReadBack& cWaiting)
                                 {
                                     const std::unique_ptr<CCommsMessage> pcRead = pcReadBackRequest(cWaiting);
                                     return pcRead && pcRead->m_ulMessageID == cAnswered.m_ulMessageID &&
                                            pcRead->m_ulSize == cAnswered.m_ulSize &&
                                            std::memcmp(pcRead->m_pchBuffer.get(), cAnswered.m_pchBuffer.get(),
                                                        pcRead->m_ulSize) == 0;
                                 });
    if (it == m_cReadBacks.end())
        return false;
    if (bUnitHolds(*it, cRecord))
    {
        if (const std::unique_ptr<CCommsMessage> pcHeld = pcBuildReadBackRecord(*it))
            m_cHeldRecords.push_back({*it, std::vector<uint8_t>(pcHeld->pchGetPayload(),
                                                                pcHeld->pchGetPayload() + pcHeld->m_ulPayloadLength)});
        m_cReadBacks.erase(it);
        return true;
    }
    if (it->ulResends == MAX_READ_BACK_RESENDS)
    {
        std::printf("Record %u of set %u (message %u) not taken by the unit\n", it->ulItem, it->ulPreset, it->ulSetID);
        m_cReadBacks.erase(it);
        return true;
    }
    ++it->ulResends;
    if (std::unique_ptr<CCommsMessage> pcRecord = pcBuildReadBackRecord(*it))
        vQueueCommsMessage(std::move(pcRecord), EQueueRule::HEAD);
    return true;
}
