// Records the unit answers with a bare result word: channel data, channel limits, module records and module
// sources. Such a result names nothing, so a late or repeated one cannot be told from the right one and may
// complete a record the unit never took. Such a stray exists only where the connection resent something or saw an
// answer twice or out of turn: while one is possible, each of these records is read back once it counts as
// answered, by a request whose answer names the record, and sent again while the unit holds something else; on a
// clean connection the answer is trusted, and read back after all if a stray shows up within the horizon. A record
// read back as sent is remembered until a message that may change it is answered or the unit reports a change of
// its own: the same bytes sent again need no read, as the unit holds them whether or not that send reached it.
#include "devices/wux/CWuxDevice.h"

#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"
#include "devices/UnitWords.h"
#include "devices/wux/WuxChannelRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// A unit that keeps answering with other bytes (one that rounds a value, say) is not sent the record for ever.
constexpr uint32_t MAX_READ_BACK_RESENDS = 3;
// Where the bytes a read answers stop naming the record: the item and set words, and the set's count word where
// the read gives one.
constexpr uint32_t NAMED_WORDS_BYTES = 8;
constexpr uint32_t COUNTED_BYTES = 12;

// One field of the unit's record of a current channel and where the channel-data message carries it: a word, or a
// byte (widened with its sign where the block keeps a signed byte), compared through the mask. A matrix mute is a
// byte in the record that counts when it is not 0.
struct CRecordField
{
    uint32_t ulSentAt;
    bool bSentByte;
    uint32_t ulRecordAt;
    bool bRecordByte;
    uint32_t ulMask = 0xFFFFFFFF;
    bool bSigned = false;
    bool bRecordNonZero = false;
};

// Where a channel's blocks lie in the channel-data message, behind its three words.
constexpr uint32_t SENT_GAIN = COUNTED_BYTES;
constexpr uint32_t SENT_DELAY = SENT_GAIN + CGainObj::FULL_BLOCK_BYTES;
constexpr uint32_t SENT_BANDS = SENT_DELAY + CDelayObj::BLOCK_BYTES;
constexpr uint32_t GAIN_FLAGS_AT = 12;
// The words of a dynamic band block and where the record keeps them.
constexpr std::pair<uint32_t, uint32_t> DYNAMIC_BAND_WORDS[] = {{24, 4}, {28, 8},  {32, 12}, {0, 20}, {4, 24},
                                                                {8, 28}, {16, 32}, {12, 36}, {40, 40}};
constexpr uint32_t RECORD_MASK_MUTE_POLARITY = 3;

// The fields of the record of current channel c that carry what was sent: level, mute and polarity, delay, the
// input's filter, compressor and dynamic bands or the output's filters and limiter, and the first four matrix
// entries. The EQ bands are compared on their own.
std::vector<CRecordField> cRecordFields(uint32_t ulChannel)
{
    namespace Record = WuxChannelRecord;
    const bool bInput = ulChannel < WuxProcObjs::NUM_INPUTS;
    const uint32_t ulBands = bInput ? WuxInputProcObjs::NUM_BANDS : WuxOutputProcObjs::NUM_BANDS;
    std::vector<CRecordField> cFields = {
        {SENT_GAIN, false, Record::LEVEL, false},
        {SENT_GAIN + GAIN_FLAGS_AT, true, Record::FLAGS, true, RECORD_MASK_MUTE_POLARITY},
        {SENT_DELAY, false, Record::DELAY, false},
    };
    // A crossover block {frequency, type, bypass, lock} as {type, frequency, bypass, flags}.
    const auto fnFilter = [&cFields](uint32_t ulSent, uint32_t ulRecord, bool bFlags)
    {
        cFields.push_back({ulSent + 4, true, ulRecord, false});
        cFields.push_back({ulSent, false, ulRecord + 4, false});
        cFields.push_back({ulSent + 5, true, ulRecord + 8, true});
        if (bFlags)
            cFields.push_back({ulSent + 6, true, ulRecord + 9, true});
    };
    const uint32_t ulAfterBands = SENT_BANDS + ulBands * CFilterObj::BLOCK_BYTES;
    uint32_t ulMixer = 0;
    if (bInput)
    {
        fnFilter(ulAfterBands, Record::INPUT_FILTER, false);
        // The compressor block {threshold, attack, release, ratio, knee} as {threshold, attack, release, knee, ratio}.
        const uint32_t ulCompressor = ulAfterBands + CFilterObj::XOVER_BLOCK_BYTES;
        for (const auto& [ulSent, ulRecord] : {std::pair{0U, 0U}, {4U, 4U}, {8U, 8U}, {16U, 12U}, {12U, 16U}})
            cFields.push_back({ulCompressor + ulSent, false, Record::COMPRESSOR + ulRecord, false});
        // A dynamic band block {threshold, attack, release, ratio, knee, byte, frequency, gain, Q, type, bypass, byte,
        // mode} as {type, frequency, gain, Q, bypass, threshold, attack, release, knee, ratio, mode}.
        const uint32_t ulDynamic = ulCompressor + CCompressorObj::BLOCK_BYTES;
        for (uint32_t ulBand = 0; ulBand < WuxInputProcObjs::DEQ_BANDS; ++ulBand)
        {
            const uint32_t ulSent = ulDynamic + ulBand * CDEQObj::BLOCK_BYTES;
            const uint32_t ulRecord = Record::DYNAMIC_BANDS + ulBand * Record::DYNAMIC_BAND_BYTES;
            cFields.push_back({ulSent + 36, true, ulRecord, false});
            cFields.push_back({ulSent + 37, true, ulRecord + 16, true});
            for (const auto& [ulFrom, ulTo] : DYNAMIC_BAND_WORDS)
                cFields.push_back({ulSent + ulFrom, false, ulRecord + ulTo, false});
        }
        ulMixer = ulDynamic + WuxInputProcObjs::DEQ_BANDS * CDEQObj::BLOCK_BYTES;
    }
    else
    {
        fnFilter(ulAfterBands, Record::HIGH_PASS, true);
        fnFilter(ulAfterBands + CFilterObj::XOVER_BLOCK_BYTES, Record::LOW_PASS, true);
        // The limiter block is the record's: eleven words, then the automatic and dual-band bytes.
        const uint32_t ulLimiter = ulAfterBands + 2 * CFilterObj::XOVER_BLOCK_BYTES;
        for (uint32_t ulWord = 0; ulWord < 11; ++ulWord)
            cFields.push_back({ulLimiter + 4 * ulWord, false, Record::LIMITER + 4 * ulWord, false});
        for (const uint32_t ulByte : {44U, 45U})
            cFields.push_back({ulLimiter + ulByte, true, Record::LIMITER + ulByte, true});
        ulMixer = ulLimiter + CDBLimiterObj::BLOCK_BYTES;
    }
    // Mixer gain k {level, ..., flags} and source select k {source, type} as matrix entry k.
    const uint32_t ulMatrix = bInput ? Record::INPUT_MATRIX : Record::OUTPUT_MATRIX;
    for (uint32_t ulEntry = 0; ulEntry < Record::MATRIX_ENTRIES; ++ulEntry)
    {
        const uint32_t ulSent = ulMixer + ulEntry * (CGainObj::FULL_BLOCK_BYTES + CSourceSelectObj::BLOCK_BYTES);
        const uint32_t ulRecord = ulMatrix + ulEntry * Record::MATRIX_ENTRY_BYTES;
        cFields.push_back({ulSent, false, ulRecord, false});
        cFields.push_back({ulSent + GAIN_FLAGS_AT, true, ulRecord + 4, true, 1, false, true});
        cFields.push_back({ulSent + CGainObj::FULL_BLOCK_BYTES, false, ulRecord + 8, false});
        cFields.push_back({ulSent + CGainObj::FULL_BLOCK_BYTES + 4, true, ulRecord + 12, true});
    }
    return cFields;
}

uint32_t ulFieldValue(const uint8_t* pchBytes, uint32_t ulAt, bool bByte, bool bSigned)
{
    if (!bByte)
        return static_cast<uint32_t>(lWord(pchBytes, ulAt));
    return bSigned ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(pchBytes[ulAt]))) : pchBytes[ulAt];
}

bool bFieldMatches(const CRecordField& cField, const uint8_t* pchSent, const uint8_t* pchRecord)
{
    const uint32_t ulSent = ulFieldValue(pchSent, cField.ulSentAt, cField.bSentByte, cField.bSigned) & cField.ulMask;
    const uint32_t ulHeld = ulFieldValue(pchRecord, cField.ulRecordAt, cField.bRecordByte, false);
    return cField.bRecordNonZero ? (ulSent != 0) == (ulHeld != 0) : ulSent == (ulHeld & cField.ulMask);
}

// Whether the unit's record of a current channel holds what the channel-data message sent, field by field. Each EQ
// band's status and display position always count; its other fields only when the band is added.
bool bChannelRecordHolds(uint32_t ulChannel, const uint8_t* pchSent, uint32_t ulSent, const uint8_t* pchRecord,
                         uint32_t ulRecord)
{
    const uint32_t ulBands =
        ulChannel < WuxProcObjs::NUM_INPUTS ? WuxInputProcObjs::NUM_BANDS : WuxOutputProcObjs::NUM_BANDS;
    const std::vector<CRecordField> cFields = cRecordFields(ulChannel);
    if (ulRecord < CWuxDevice::ulChannelRecordBytes(ulChannel) ||
        std::any_of(cFields.begin(), cFields.end(),
                    [ulSent](const CRecordField& cField) { return cField.ulSentAt + 4 > ulSent; }))
        return false;
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
    {
        namespace Record = WuxChannelRecord;
        const uint32_t ulFrom = SENT_BANDS + ulBand * CFilterObj::BLOCK_BYTES;
        const uint32_t ulTo = Record::BANDS + ulBand * Record::BAND_BYTES;
        // A band block {frequency, gain, Q, type, bypass, position, status}.
        const CRecordField cStatus{ulFrom + 15, true, ulTo + Record::BAND_STATUS, false, 0xFFFFFFFF, true};
        const CRecordField cPosition{ulFrom + 14, true, ulTo + Record::BAND_POSITION, true};
        if (!bFieldMatches(cStatus, pchSent, pchRecord) || !bFieldMatches(cPosition, pchSent, pchRecord))
            return false;
        if (static_cast<int8_t>(pchSent[ulFrom + 15]) == CFilterDynObj::BAND_NOT_ADDED)
            continue;
        for (const CRecordField& cField :
             {CRecordField{ulFrom + 12, true, ulTo, false}, CRecordField{ulFrom, false, ulTo + 4, false},
              CRecordField{ulFrom + 4, false, ulTo + 8, false}, CRecordField{ulFrom + 8, false, ulTo + 12, false},
              CRecordField{ulFrom + 13, true, ulTo + Record::BAND_BYPASS, true}})
            if (!bFieldMatches(cField, pchSent, pchRecord))
                return false;
    }
    return std::all_of(cFields.begin(), cFields.end(),
                       [pchSent, pchRecord](const CRecordField& cField)
                       { return bFieldMatches(cField, pchSent, pchRecord); });
}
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
         ulMessageID == SET_MEMORY_INFO || ulMessageID == SET_FIR_CONFIG || ulMessageID == SET_FIR_DATA_BLOCK ||
         ulMessageID == SET_FIR_NAMES || ulMessageID == SET_DEVICE_NAME))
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
    m_cTrustedRecords.clear();
}

void CWuxDevice::vReadBack(const CReadBack& cRecord)
{
    if (std::find(m_cReadBacks.begin(), m_cReadBacks.end(), cRecord) != m_cReadBacks.end())
        return;
    m_cReadBacks.push_back(cRecord);
    if (std::unique_ptr<CCommsMessage> pcRead = pcReadBackRequest(cRecord))
        vQueueCommsMessage(std::move(pcRead), EQueueRule::HEAD);
}

void CWuxDevice::vStrayAnswerSeen()
{
    const auto tHorizon = std::chrono::steady_clock::now() - std::chrono::milliseconds(STRAY_HORIZON_MS);
    for (const CTrustedRecord& cTrusted : m_cTrustedRecords)
        if (cTrusted.tAnswered >= tHorizon)
            vReadBack(cTrusted.cRecord);
    m_cTrustedRecords.clear();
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
    // The unit's record of a current channel has a layout of its own, with room for the values only; every other
    // read gives the sent bytes behind the words that name them.
    if (cRecord.ulSetID == MSG_SET_CHANNEL_DATA && cRecord.ulPreset == 0)
        return bChannelRecordHolds(cRecord.ulItem, pchSent, ulSent, cAnswer.m_pchPayload, cAnswer.m_ulPayloadLength);
    // The module sources' read gives no count word; a preset's channel read gives a word of its own in its place.
    const uint32_t ulSentFrom = cRecord.ulSetID == MSG_SET_MODULE_INFO || cRecord.ulSetID == MSG_SET_CHANNEL_LIMITS
                                    ? NAMED_WORDS_BYTES
                                    : COUNTED_BYTES;
    const uint32_t ulAnswerFrom = cRecord.ulSetID == MSG_SET_CHANNEL_DATA ? COUNTED_BYTES : NAMED_WORDS_BYTES;
    return ulSent >= ulSentFrom && cAnswer.m_ulPayloadLength == ulSent - ulSentFrom + ulAnswerFrom &&
           std::memcmp(pchSent + ulSentFrom, cAnswer.m_pchPayload + ulAnswerFrom, ulSent - ulSentFrom) == 0;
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
        if (it == m_cReadBacks.end() && !bStrayAnswerPossible())
        {
            const auto tNow = std::chrono::steady_clock::now();
            std::erase_if(m_cTrustedRecords, [tNow](const CTrustedRecord& cTrusted)
                          { return tNow - cTrusted.tAnswered > std::chrono::milliseconds(STRAY_HORIZON_MS); });
            m_cTrustedRecords.push_back({cSent, tNow});
            return false;
        }
        if (it != m_cReadBacks.end())
        {
            if (std::unique_ptr<CCommsMessage> pcRead = pcReadBackRequest(cSent))
                vQueueCommsMessage(std::move(pcRead), EQueueRule::HEAD);
        }
        else
            vReadBack(cSent);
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
