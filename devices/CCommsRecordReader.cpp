/*
 * Splits a received datagram into records without copying their payloads, and reads single words
 * out of them. The constructor caps the length, and bGetNextRecord moves an offset forward by one
 * record a call. The offset never passes the length, so the remaining size cannot wrap.
 */
#include "devices/CCommsRecordReader.h"

#include "devices/CCommsMessage.h"
#include "devices/CommsMessageIDs.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records hold raw little-endian words");

bool CCommsRecord::bGetPayloadWord(uint32_t ulIndex, uint32_t& ulWord) const
{
    // Worked out in 64 bits, since the highest index would wrap to 0 in 32. Index 1 ends at byte
    // 8, so a payload of 8 bytes just holds it.
    const uint64_t ulEnd = (static_cast<uint64_t>(ulIndex) + 1) * sizeof(uint32_t);
    if (m_pchPayload == nullptr || ulEnd > m_ulPayloadLength)
        return false;
    std::memcpy(&ulWord, m_pchPayload + ulEnd - sizeof(uint32_t), sizeof(uint32_t));
    return true;
}

bool CCommsRecord::bIsAcknowledgement() const
{
    uint32_t ulWord = 0;
    if (m_ulPayloadLength == sizeof(uint32_t) && bGetPayloadWord(0, ulWord) && ulWord == ACK_PAYLOAD_WORD)
        return true;
    return m_lChannel == DEVICE_LEVEL_CHANNEL && m_ulMessageID == ACK;
}

// A null datagram gets length 0, so the first call ends the walk without touching the pointer.
CCommsRecordReader::CCommsRecordReader(const uint8_t* pchDatagram, size_t ulLength)
    : m_pchDatagram(pchDatagram), m_ulLength(pchDatagram ? std::min<uint64_t>(ulLength, MAX_DATAGRAM_SIZE) : 0)
{
}

bool CCommsRecordReader::bGetNextRecord(CCommsRecord& cRecord)
{
    if (m_ulLength - m_ulOffset < CCommsMessage::HEADER_SIZE)
    {
        // Moving to the end makes later calls fail too.
        m_ulOffset = m_ulLength;
        return false;
    }
    const uint8_t* pchHeader = m_pchDatagram + m_ulOffset;
    uint32_t aulHeader[4];
    std::memcpy(aulHeader, pchHeader, sizeof(aulHeader));
    const uint64_t ulRecordEnd = m_ulOffset + CCommsMessage::HEADER_SIZE + static_cast<uint64_t>(aulHeader[3]);
    if (ulRecordEnd > m_ulLength)
    {
        m_ulOffset = m_ulLength;
        return false;
    }
    cRecord.m_lChannel = static_cast<int32_t>(aulHeader[0]);
    cRecord.m_ulBlock = aulHeader[1];
    cRecord.m_ulMessageID = aulHeader[2];
    cRecord.m_ulPayloadLength = aulHeader[3];
    cRecord.m_pchPayload = pchHeader + CCommsMessage::HEADER_SIZE;
    m_ulOffset = ulRecordEnd;
    return true;
}
