#pragma once

#include <cstddef>
#include <cstdint>

// One record inside a received datagram. The payload points into the datagram, which must outlive it.
struct CCommsRecord
{
    int32_t m_lChannel = 0;
    uint32_t m_ulBlock = 0;
    uint32_t m_ulMessageID = 0;
    uint32_t m_ulPayloadLength = 0;
    const uint8_t* m_pchPayload = nullptr;

    // Payload word ulIndex (little-endian); false when the payload is too short to hold it.
    bool bGetPayloadWord(uint32_t ulIndex, uint32_t& ulWord) const;

    // A 4-byte payload holding the word 2222, or a device-level record with id 2222.
    bool bIsAcknowledgement() const;
};

// Walks the records of one received datagram, header then payload, back to back. The walk ends at the first
// record whose header or stated payload does not fit in what remains; the rest of the datagram is dropped.
class CCommsRecordReader
{
public:
    static constexpr size_t MAX_DATAGRAM_SIZE = 4096;

    // Reads at most MAX_DATAGRAM_SIZE bytes of the datagram; the caller keeps it alive.
    CCommsRecordReader(const uint8_t* pchDatagram, size_t ulLength);

    // The next whole record; false once the walk has ended.
    bool bGetNextRecord(CCommsRecord& cRecord);

private:
    const uint8_t* m_pchDatagram;
    uint64_t m_ulLength;
    uint64_t m_ulOffset = 0;
};
