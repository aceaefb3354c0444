/*
 * Checks how a simulator record turns into bytes and back. A record is four little-endian words
 * (channel, block, id, payload length) followed by the payload. The tests serialise records, build
 * the acknowledgement for a request, and walk datagrams that hold several records or a broken one.
 * The walk returns the whole records it found before the first one that does not fit.
 */
#include "devsim/CSimRecord.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes achJoin(std::initializer_list<Bytes> cParts)
{
    Bytes achOut;
    for (const Bytes& achPart : cParts)
        achOut.insert(achOut.end(), achPart.begin(), achPart.end());
    return achOut;
}

// Channel 3, block 5, parameter 2, payload 01 02 03.
const Bytes ACH_CHANNEL_RECORD = {0x03, 0, 0, 0, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0x02, 0x03};
// Device-level keep-alive: block 0, id 1066, payload word 0.
const Bytes ACH_KEEP_ALIVE = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x2A, 0x04, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0};
} // namespace

TEST(CSimRecordTest, WritesTheHeaderWordsLittleEndianBeforeThePayload)
{
    EXPECT_EQ((CSimRecord{3, 5, 2, {1, 2, 3}}.achBytes()), ACH_CHANNEL_RECORD);
    EXPECT_EQ((CSimRecord{-1, 0, 1066, {0, 0, 0, 0}}.achBytes()), ACH_KEEP_ALIVE);
}

TEST(CSimRecordTest, AcknowledgementRepeatsChannelBlockAndIdWithTheWord2222)
{
    // Channel -2 becomes FE FF FF FF, 113 is 0x71 and 2222 is 0x08AE. The length is 4 because the
    // request's six payload bytes are not carried over.
    const Bytes achExpected = {0xFE, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0, 0x71, 0, 0, 0, 0x04, 0, 0, 0, 0xAE, 0x08, 0, 0};
    EXPECT_EQ(CSimRecord::cAckFor(CSimRecord{-2, 7, 113, {9, 9, 9, 9, 9, 9}}).achBytes(), achExpected);
}

TEST(CSimRecordTest, WalksRecordsBackToBack)
{
    const Bytes achDatagram = achJoin({ACH_KEEP_ALIVE, ACH_CHANNEL_RECORD});
    const std::vector<CSimRecord> cRecords = CSimRecord::cParseRecords(achDatagram.data(), achDatagram.size());
    ASSERT_EQ(cRecords.size(), 2u);
    EXPECT_EQ(cRecords[0], (CSimRecord{-1, 0, 1066, {0, 0, 0, 0}}));
    EXPECT_EQ(cRecords[1], (CSimRecord{3, 5, 2, {1, 2, 3}}));
}

TEST(CSimRecordTest, StopsTheWalkAtARecordThatDoesNotFit)
{
    struct CCase
    {
        const char* pchName;
        Bytes achDatagram;
        size_t ulWhole;
    };
    // The length word is 0x1001, or 4097. The buffer is then filled to that full size, so the
    // record is refused for its length and not for a cut payload.
    Bytes achOversized = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0x01, 0x10, 0, 0};
    achOversized.resize(16 + 4097);
    // In the last case the length is 0xFFFFFFF8: adding the 16 header bytes in 32 bits would wrap
    // to 8 and seem to fit the 18 bytes given.
    const std::vector<CCase> cCases = {
        {"empty", {}, 0},
        {"short header", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0}, 0},
        {"payload cut", Bytes(ACH_CHANNEL_RECORD.begin(), ACH_CHANNEL_RECORD.end() - 1), 0},
        {"whole then cut", achJoin({ACH_KEEP_ALIVE, Bytes(ACH_KEEP_ALIVE.begin(), ACH_KEEP_ALIVE.end() - 2)}), 1},
        {"whole then stray bytes", achJoin({ACH_CHANNEL_RECORD, {0xAA, 0xBB}}), 1},
        {"payload over 4096", achOversized, 0},
        {"length near 2^32", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x68, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF, 1, 2}, 0},
    };
    for (const CCase& cCase : cCases)
        EXPECT_EQ(CSimRecord::cParseRecords(cCase.achDatagram.data(), cCase.achDatagram.size()).size(), cCase.ulWhole)
            << cCase.pchName;
}

TEST(CSimRecordTest, AcceptsAPayloadOfExactly4096Bytes)
{
    Bytes achDatagram = {0x00, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0x10, 0, 0};
    achDatagram.resize(16 + 4096, 0x5A);
    const std::vector<CSimRecord> cRecords = CSimRecord::cParseRecords(achDatagram.data(), achDatagram.size());
    ASSERT_EQ(cRecords.size(), 1u);
    EXPECT_EQ(cRecords[0].m_achPayload.size(), 4096u);
}
