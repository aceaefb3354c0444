/*
 * Turns records into bytes and back. A record is four header words (channel, block, message id,
 * payload length), each low byte first, followed by the payload; vAppendTo and cParseRecords must
 * keep the same order.
 */
#include "devsim/CSimRecord.h"

void CSimRecord::vAppendTo(std::vector<uint8_t>& achOut) const
{
    // A negative channel keeps its bit pattern: -1 is sent as four 0xFF bytes, and parsing casts
    // it back.
    vAppendWord(achOut, static_cast<uint32_t>(m_lChannel));
    vAppendWord(achOut, m_ulBlock);
    vAppendWord(achOut, m_ulMessageID);
    vAppendWord(achOut, static_cast<uint32_t>(m_achPayload.size()));
    achOut.insert(achOut.end(), m_achPayload.begin(), m_achPayload.end());
}

std::vector<uint8_t> CSimRecord::achWord(uint32_t ulWord)
{
    std::vector<uint8_t> achBytes;
    vAppendWord(achBytes, ulWord);
    return achBytes;
}

std::vector<uint8_t> CSimRecord::achBytes() const
{
    std::vector<uint8_t> achOut;
    achOut.reserve(SIM_HEADER_SIZE + m_achPayload.size());
    vAppendTo(achOut);
    return achOut;
}

CSimRecord CSimRecord::cAckFor(const CSimRecord& cRequest)
{
    CSimRecord cAck{cRequest.m_lChannel, cRequest.m_ulBlock, cRequest.m_ulMessageID, {}};
    vAppendWord(cAck.m_achPayload, SIM_ACK_WORD);
    return cAck;
}

std::vector<CSimRecord> CSimRecord::cParseRecords(const uint8_t* pchData, size_t ulSize)
{
    std::vector<CSimRecord> cRecords;
    size_t ulOffset = 0;
    // The offset never passes the size, so this unsigned subtraction can't wrap.
    while (ulSize - ulOffset >= SIM_HEADER_SIZE)
    {
        const uint8_t* pchRecord = pchData + ulOffset;
        const uint32_t ulLength = ulReadWord(pchRecord + 12);
        // A record cut short or too long ends the parsing; those read before it are still
        // returned.
        if (ulLength > SIM_MAX_PAYLOAD || ulLength > ulSize - ulOffset - SIM_HEADER_SIZE)
            break;
        CSimRecord cRecord;
        cRecord.m_lChannel = static_cast<int32_t>(ulReadWord(pchRecord));
        cRecord.m_ulBlock = ulReadWord(pchRecord + 4);
        cRecord.m_ulMessageID = ulReadWord(pchRecord + 8);
        cRecord.m_achPayload.assign(pchRecord + SIM_HEADER_SIZE, pchRecord + SIM_HEADER_SIZE + ulLength);
        cRecords.push_back(std::move(cRecord));
        ulOffset += SIM_HEADER_SIZE + ulLength;
    }
    return cRecords;
}

uint32_t CSimRecord::ulReadWord(const uint8_t* pchData)
{
    // Each byte is widened before shifting, as a top byte of 0x80 or more would not fit a signed
    // int.
    return static_cast<uint32_t>(pchData[0]) | static_cast<uint32_t>(pchData[1]) << 8 |
           static_cast<uint32_t>(pchData[2]) << 16 | static_cast<uint32_t>(pchData[3]) << 24;
}

void CSimRecord::vAppendWord(std::vector<uint8_t>& achOut, uint32_t ulWord)
{
    for (uint32_t ulShift = 0; ulShift < 32; ulShift += 8)
        achOut.push_back(static_cast<uint8_t>(ulWord >> ulShift));
}

// Overwrites four existing bytes in place, so the caller must provide the room.
void CSimRecord::vPutWord(uint8_t* pchAt, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        pchAt[ulByte] = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}
