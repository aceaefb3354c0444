/*
 * Walks datagrams of back-to-back records and checks where the walk stops. Each datagram is put
 * together from 32-bit words, four for a header (channel, block, id, payload length) and then the
 * payload, and vecWalk collects the records until the reader returns false. Most tests then
 * compare the number of records found, since a header or payload that does not fit ends the walk
 * and hides what follows. The last test uses the same walk to check which records count as
 * acknowledgements.
 */
#include "devices/CCommsRecordReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Appends the little-endian bytes of each word.
void vAppendWords(std::vector<uint8_t>& vecBytes, std::initializer_list<uint32_t> cWords)
{
    for (uint32_t ulWord : cWords)
        for (int i = 0; i < 4; ++i)
            vecBytes.push_back(static_cast<uint8_t>(ulWord >> (8 * i)));
}

// The records point into vecDatagram instead of holding a copy of the payload, so the caller must
// keep the datagram alive while it reads payloads from them.
std::vector<CCommsRecord> vecWalk(const std::vector<uint8_t>& vecDatagram)
{
    CCommsRecordReader cReader(vecDatagram.data(), vecDatagram.size());
    std::vector<CCommsRecord> vecRecords;
    CCommsRecord cRecord;
    while (cReader.bGetNextRecord(cRecord))
        vecRecords.push_back(cRecord);
    EXPECT_FALSE(cReader.bGetNextRecord(cRecord)) << "a finished walk stays finished";
    return vecRecords;
}
} // namespace

TEST(CCommsRecordReader, TwoRecordsBackToBack)
{
    std::vector<uint8_t> vecDatagram;
    // This record takes 16 + 8 = 24 bytes, so the second one starts at offset 24 and its payload
    // at 24 + 16 = 40.
    vAppendWords(vecDatagram, {0xFFFFFFFF, 0, 111, 8, 0x11111111, 0x22222222});
    vAppendWords(vecDatagram, {2, 6, 3, 4, 2222});
    const std::vector<CCommsRecord> vecRecords = vecWalk(vecDatagram);
    ASSERT_EQ(vecRecords.size(), 2u);
    EXPECT_EQ(vecRecords[0].m_lChannel, -1);
    EXPECT_EQ(vecRecords[0].m_ulBlock, 0u);
    EXPECT_EQ(vecRecords[0].m_ulMessageID, 111u);
    EXPECT_EQ(vecRecords[0].m_ulPayloadLength, 8u);
    EXPECT_EQ(vecRecords[0].m_pchPayload, vecDatagram.data() + 16);
    EXPECT_EQ(vecRecords[1].m_lChannel, 2);
    EXPECT_EQ(vecRecords[1].m_ulBlock, 6u);
    EXPECT_EQ(vecRecords[1].m_ulMessageID, 3u);
    EXPECT_EQ(vecRecords[1].m_ulPayloadLength, 4u);
    EXPECT_EQ(vecRecords[1].m_pchPayload, vecDatagram.data() + 40);
    EXPECT_FALSE(vecRecords[0].bIsAcknowledgement());
    EXPECT_TRUE(vecRecords[1].bIsAcknowledgement());
}

TEST(CCommsRecordReader, ThreeRecordsIncludingAnEmptyPayload)
{
    std::vector<uint8_t> vecDatagram;
    vAppendWords(vecDatagram, {0xFFFFFFFE, 1, 120, 0});
    vAppendWords(vecDatagram, {0, 1, 2, 12, 7, 8, 9});
    vAppendWords(vecDatagram, {0xFFFFFFFF, 0, 2222, 0});
    const std::vector<CCommsRecord> vecRecords = vecWalk(vecDatagram);
    ASSERT_EQ(vecRecords.size(), 3u);
    EXPECT_EQ(vecRecords[0].m_lChannel, -2);
    EXPECT_EQ(vecRecords[0].m_ulPayloadLength, 0u);
    uint32_t ulWord = 0;
    // The index counts words, not bytes. An empty payload has no word 0, and the 12-byte payload
    // below has words 0 to 2, so 3 is refused.
    EXPECT_FALSE(vecRecords[0].bGetPayloadWord(0, ulWord));
    ASSERT_TRUE(vecRecords[1].bGetPayloadWord(2, ulWord));
    EXPECT_EQ(ulWord, 9u);
    EXPECT_FALSE(vecRecords[1].bGetPayloadWord(3, ulWord));
    EXPECT_EQ(vecRecords[2].m_ulMessageID, 2222u);
    EXPECT_TRUE(vecRecords[2].bIsAcknowledgement());
}

TEST(CCommsRecordReader, TruncatedHeaderEndsTheWalk)
{
    std::vector<uint8_t> vecDatagram;
    vAppendWords(vecDatagram, {1, 0, 5, 4, 42});
    vAppendWords(vecDatagram, {1, 0, 5}); // 12 bytes: too short for a header
    EXPECT_EQ(vecWalk(vecDatagram).size(), 1u);

    // One byte short of a header, so nothing may be read from it even though its bytes are all
    // zero.
    std::vector<uint8_t> vecShort(15, 0);
    EXPECT_TRUE(vecWalk(vecShort).empty());
    EXPECT_TRUE(vecWalk({}).empty());
}

TEST(CCommsRecordReader, PayloadPastTheEndDropsTheRest)
{
    for (uint32_t ulStated : {25u, 4096u})
    {
        // 8 payload bytes and a 16-byte record follow the second header: 24 bytes remain.
        std::vector<uint8_t> vecDatagram;
        // This record ends at offset 20 and is still delivered. The second one claims 25 bytes
        // where 24 remain, or far more, and the intact record with id 7 behind it is dropped too,
        // because the reader does not search for a new start.
        vAppendWords(vecDatagram, {1, 0, 5, 4, 42});
        vAppendWords(vecDatagram, {1, 0, 6, ulStated, 1, 2});
        vAppendWords(vecDatagram, {1, 0, 7, 0});
        const std::vector<CCommsRecord> vecRecords = vecWalk(vecDatagram);
        ASSERT_EQ(vecRecords.size(), 1u) << ulStated;
        EXPECT_EQ(vecRecords[0].m_ulMessageID, 5u);
    }

    // A payload that ends exactly at the end of the datagram is whole.
    std::vector<uint8_t> vecDatagram;
    // The stated 24 bytes cover the six words after the header, so the last four are payload and
    // not a record of their own.
    vAppendWords(vecDatagram, {1, 0, 6, 24, 1, 2, 1, 0, 7, 0});
    ASSERT_EQ(vecWalk(vecDatagram).size(), 1u);
}

TEST(CCommsRecordReader, LengthThatWouldWrapA32BitSumIsRefused)
{
    // At offset 20, 20 + 16 + 0xFFFFFFE0 wraps to 16 in 32 bits, which would point back into the datagram.
    for (uint32_t ulLength : {0xFFFFFFE0u, 0xFFFFFFECu, 0xFFFFFFFFu, 0x80000000u})
    {
        // The datagram is 68 bytes long. With 0xFFFFFFFF the 32-bit sum 20 + 16 + length would be
        // 35, which looks as if it fits. 0x80000000 does not wrap but would be negative as a
        // signed number. Comparing the length with the bytes that remain avoids both.
        std::vector<uint8_t> vecDatagram;
        vAppendWords(vecDatagram, {1, 0, 5, 4, 42});
        vAppendWords(vecDatagram, {1, 0, 6, ulLength});
        vAppendWords(vecDatagram, {1, 0, 7, 0, 1, 0, 8, 0});
        EXPECT_EQ(vecWalk(vecDatagram).size(), 1u) << ulLength;
    }
}

TEST(CCommsRecordReader, ReadsNoMoreThanOneDatagram)
{
    // 4096 bytes of records each 16 + 240 bytes long, then one more record beyond the datagram size.
    std::vector<uint8_t> vecBuffer;
    for (int i = 0; i < 17; ++i)
    {
        vAppendWords(vecBuffer, {0, 0, static_cast<uint32_t>(i), 240});
        vecBuffer.resize(vecBuffer.size() + 240);
    }
    // Sixteen records of 256 bytes fill 4096 exactly, so the seventeenth is complete in the buffer
    // and is left out by the size limit alone.
    ASSERT_EQ(vecBuffer.size(), 4096u + 256u);
    EXPECT_EQ(vecWalk(vecBuffer).size(), 16u);

    // A null buffer must end the walk at once, whatever size is stated.
    CCommsRecordReader cReader(nullptr, 100);
    CCommsRecord cRecord;
    EXPECT_FALSE(cReader.bGetNextRecord(cRecord));
}

TEST(CCommsRecord, Acknowledgement)
{
    struct SCase
    {
        const char* pchName;
        std::vector<uint8_t> vecDatagram;
        bool bAck;
    };
    auto vecRecord = [](std::initializer_list<uint32_t> cWords)
    {
        std::vector<uint8_t> vecBytes;
        vAppendWords(vecBytes, cWords);
        return vecBytes;
    };
    // Two forms count. A payload of exactly 4 bytes holding 2222 does so on a channel or on the
    // device, and id 2222 does so on channel -1 with or without a payload. The same id on channel
    // 3 does not, nor does a first word of 2222 in an 8-byte payload.
    const SCase acCases[] = {
        {"payload word 2222 on a channel", vecRecord({3, 1, 9, 4, 2222}), true},
        {"payload word 2222 on the device", vecRecord({0xFFFFFFFF, 0, 140, 4, 2222}), true},
        {"device-level id 2222, no payload", vecRecord({0xFFFFFFFF, 0, 2222, 0}), true},
        {"device-level id 2222, other payload", vecRecord({0xFFFFFFFF, 0, 2222, 8, 1, 2}), true},
        {"channel id 2222 is a parameter code", vecRecord({3, 0, 2222, 4, 1}), false},
        {"payload word 2222 but 8 bytes long", vecRecord({3, 1, 9, 8, 2222, 0}), false},
        {"other payload word", vecRecord({3, 1, 9, 4, 2223}), false},
        {"no-channel record, other id", vecRecord({0xFFFFFFFE, 0, 120, 4, 1}), false},
    };
    for (const SCase& cCase : acCases)
    {
        const std::vector<CCommsRecord> vecRecords = vecWalk(cCase.vecDatagram);
        ASSERT_EQ(vecRecords.size(), 1u) << cCase.pchName;
        EXPECT_EQ(vecRecords[0].bIsAcknowledgement(), cCase.bAck) << cCase.pchName;
    }
}
