/*
 * Builds records to send and judges received ones against them. vBuild lays out the header and
 * payload in a fresh buffer and clears the reply rule, and the fixed-record builders go through it
 * before setting their time-out. The header words live both in the members and in the buffer:
 * comparisons read the members, while the echo check reads the payload bytes. A caller therefore
 * sets the echo words, least length and other reply rules after vBuild, never before it.
 */
#include "devices/CCommsMessage.h"

#include "devices/CCommsRecordReader.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records hold raw little-endian words");

namespace
{
// Device-level requests that name the preset they act on in their first payload word. Their headers are alike
// whatever the preset: one for another preset is no repeat, and must not be dropped for it.
constexpr std::array<uint32_t, 4> PRESET_NAMING_IDS = {STORE_PRESET, DELETE_PRESET, SET_PRESET_NAME,
                                                       SET_PRESET_RECALL_FLAGS};
} // namespace

// The default member initialisers run first, so the assignment starts from an empty buffer and
// then makes the deep copy that a unique_ptr member does not give by itself.
CCommsMessage::CCommsMessage(const CCommsMessage& cOther)
{
    *this = cOther;
}

CCommsMessage& CCommsMessage::operator=(const CCommsMessage& cOther)
{
    // Without this test a self-assignment would free the buffer at the reset below and then have
    // nothing to copy.
    if (this == &cOther)
        return *this;
    m_ulSize = cOther.m_ulSize;
    m_pchBuffer.reset();
    if (cOther.m_pchBuffer && m_ulSize > 0)
    {
        m_pchBuffer = std::make_unique<uint8_t[]>(m_ulSize);
        std::memcpy(m_pchBuffer.get(), cOther.m_pchBuffer.get(), m_ulSize);
    }
    m_bWaitForReply = cOther.m_bWaitForReply;
    m_bNoRepeatCheck = cOther.m_bNoRepeatCheck;
    m_lIndex = cOther.m_lIndex;
    m_lSubIndex = cOther.m_lSubIndex;
    m_ulTimeout = cOther.m_ulTimeout;
    m_ulEchoWords = cOther.m_ulEchoWords;
    m_ulLeastReplyBytes = cOther.m_ulLeastReplyBytes;
    m_bCountedReply = cOther.m_bCountedReply;
    m_bNeedsData = cOther.m_bNeedsData;
    m_bOnlyConfirmsUnit = cOther.m_bOnlyConfirmsUnit;
    m_lChannel = cOther.m_lChannel;
    m_ulBlock = cOther.m_ulBlock;
    m_ulMessageID = cOther.m_ulMessageID;
    m_ulPayloadLength = cOther.m_ulPayloadLength;
    return *this;
}

// The members are set first because the header bytes are copied from them. The time-out is the one
// setting left alone: an object built a second time keeps its earlier one unless the caller sets
// it.
void CCommsMessage::vBuild(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID, uint32_t ulPayloadLength,
                           const void* pchPayload, bool bWaitForReply)
{
    m_lChannel = lChannel;
    m_ulBlock = ulBlock;
    m_ulMessageID = ulMessageID;
    m_ulPayloadLength = ulPayloadLength;
    m_bWaitForReply = bWaitForReply;
    m_bNoRepeatCheck = false;
    m_lIndex = 0;
    m_lSubIndex = 0;
    m_ulEchoWords = 0;
    m_ulLeastReplyBytes = 0;
    m_bCountedReply = false;
    m_bNeedsData = false;
    m_bOnlyConfirmsUnit = false;
    m_ulSize = ulPayloadLength + HEADER_SIZE;
    // make_unique zeroes the array, so a length given with a null payload yields that many zero
    // bytes.
    m_pchBuffer = std::make_unique<uint8_t[]>(m_ulSize);
    uint8_t* pchOut = m_pchBuffer.get();
    std::memcpy(pchOut + 0, &m_lChannel, 4);
    std::memcpy(pchOut + 4, &m_ulBlock, 4);
    std::memcpy(pchOut + 8, &m_ulMessageID, 4);
    std::memcpy(pchOut + 12, &m_ulPayloadLength, 4);
    if (ulPayloadLength > 0 && pchPayload != nullptr)
        std::memcpy(pchOut + HEADER_SIZE, pchPayload, ulPayloadLength);
    // Storing preset 3 and then preset 5 gives equal headers but indexes 3 and 5, which is what
    // lets bIsRepeatOf keep them apart.
    if (lChannel == DEVICE_LEVEL_CHANNEL && ulPayloadLength >= sizeof(uint32_t) && pchPayload != nullptr &&
        std::ranges::find(PRESET_NAMING_IDS, ulMessageID) != PRESET_NAMING_IDS.end())
        std::memcpy(&m_lIndex, pchPayload, sizeof(m_lIndex));
}

void CCommsMessage::vBuildAcknowledgement(int32_t lChannel, uint32_t ulBlock, uint32_t ulMessageID)
{
    const uint32_t ulPayload = ACK_PAYLOAD_WORD;
    vBuild(lChannel, ulBlock, ulMessageID, sizeof(ulPayload), &ulPayload, false);
    m_ulTimeout = DEFAULT_TIMEOUT_MS;
}

void CCommsMessage::vBuildKeepAlive()
{
    const uint32_t ulPayload = 0;
    vBuild(DEVICE_LEVEL_CHANNEL, 0, KEEP_ALIVE, sizeof(ulPayload), &ulPayload, false);
    m_ulTimeout = DEFAULT_TIMEOUT_MS;
}

void CCommsMessage::vBuildDeviceInfoRequest()
{
    const uint32_t ulPayload = 0;
    vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, sizeof(ulPayload), &ulPayload, true);
    m_ulTimeout = DEFAULT_TIMEOUT_MS;
}

void CCommsMessage::vBuildGlobalMute(uint32_t ulMute)
{
    vBuild(DEVICE_LEVEL_CHANNEL, 0, SET_GLOBAL_MUTE, sizeof(ulMute), &ulMute, true);
    m_ulTimeout = DEFAULT_TIMEOUT_MS;
}

bool CCommsMessage::bIsRepeatOf(const CCommsMessage& cQueued, const CCommsMessage& cAdded)
{
    // Payload contents are not compared: two edits of the same part with different values count as
    // repeats. Only the queued message's m_bNoRepeatCheck is asked, not that of the added one.
    return !cQueued.m_bNoRepeatCheck && cQueued.m_lChannel == cAdded.m_lChannel &&
           cQueued.m_ulBlock == cAdded.m_ulBlock && cQueued.m_ulMessageID == cAdded.m_ulMessageID &&
           cQueued.m_ulPayloadLength == cAdded.m_ulPayloadLength && cQueued.m_lIndex == cAdded.m_lIndex &&
           cQueued.m_lSubIndex == cAdded.m_lSubIndex;
}

bool CCommsMessage::bIsAnsweredBy(const CCommsRecord& cRecord) const
{
    if (cRecord.m_lChannel != m_lChannel || cRecord.m_ulBlock != m_ulBlock || cRecord.m_ulMessageID != m_ulMessageID)
        return false;
    // A unit that has nothing to give for the request acknowledges it; a request for data waits for the data.
    if (cRecord.bIsAcknowledgement())
        return !m_bNeedsData;
    if (cRecord.m_ulPayloadLength < m_ulLeastReplyBytes)
        return false;
    uint32_t ulCounted = 0;
    // The count is read first, which fails on a payload under four bytes, so the subtraction
    // cannot wrap. A payload of 12 bytes can carry a count of at most 8.
    if (m_bCountedReply &&
        (!cRecord.bGetPayloadWord(0, ulCounted) || ulCounted > cRecord.m_ulPayloadLength - sizeof(ulCounted)))
        return false;
    // Widened to 64 bits so that a large word count cannot wrap round to a small byte count.
    const uint64_t ulEchoBytes = uint64_t{m_ulEchoWords} * 4;
    if (ulEchoBytes == 0)
        return true;
    // Both lengths are tested before memcmp so that it stays inside both payloads. Two echo words
    // mean the first 8 bytes must match.
    return ulEchoBytes <= m_ulPayloadLength && ulEchoBytes <= cRecord.m_ulPayloadLength &&
           cRecord.m_pchPayload != nullptr && pchGetPayload() != nullptr &&
           std::memcmp(cRecord.m_pchPayload, pchGetPayload(), ulEchoBytes) == 0;
}

bool CCommsMessage::bIsRefusedBy(const CCommsRecord& cRecord) const
{
    // These are the conditions under which bIsAnsweredBy returns false for an acknowledgement, so
    // one record never both answers and refuses a message.
    return m_bNeedsData && cRecord.bIsAcknowledgement() && cRecord.m_lChannel == m_lChannel &&
           cRecord.m_ulBlock == m_ulBlock && cRecord.m_ulMessageID == m_ulMessageID;
}
