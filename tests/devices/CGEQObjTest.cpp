/*
 * Checks a 28-band equaliser block through its public calls: edits that can build a device record,
 * queries, the 116-byte slot, the archive record and the static curve lookup. Tests that need
 * known contents start from cPreparedEq, which reads a slot with a different gain in each band, so
 * a value in the wrong place shows when the slot is written back and compared. The last argument
 * of pcSetParameter decides whether a band edit returns a record or nullptr; the gain is stored
 * either way.
 */
#include "devices/CGEQObj.h"

#include "ProcObjTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
// Band b at (b - 14) x 100, bypass 1, second byte 0x3C.
std::vector<uint8_t> vecPreparedSlot(uint8_t ucReserved = 0)
{
    // The 28 gains take 112 bytes, the two single bytes make 114, and the reserved pair brings the
    // slot to 116.
    CByteBuilder cSlot;
    for (int32_t lBand = 0; lBand < 28; ++lBand)
        cSlot.cAddInt32((lBand - 14) * 100);
    return cSlot.cAddByte(1).cAddByte(0x3C).cAddRepeated(2, ucReserved);
}

CGEQObj cPreparedEq()
{
    CGEQObj cEq;
    const std::vector<uint8_t> vecSlot = vecPreparedSlot();
    EXPECT_EQ(cEq.ulReadBlock(vecSlot.data(), 116), 116u);
    return cEq;
}
} // namespace

TEST(CGEQObj, BandGainSendsItsIndexAndGain)
{
    CGEQObj cEq = cPreparedEq();
    vExpectRecord(cEq.pcSetParameter(cEdit(0, 0, -1250, 27), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(27).cAddInt32(-1250)});
    EXPECT_EQ(cEq.ulGetBandGain(27), -1250);
    vExpectRecord(cEq.pcSetParameter(cEdit(0, 0, 5000, 0), true),
                  {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(0).cAddInt32(5000)});
    EXPECT_EQ(cEq.ulGetBandGain(0), 5000);
    EXPECT_EQ(cEq.pcSetParameter(cEdit(0, 0, 300, 4), false), nullptr);
    EXPECT_EQ(cEq.cGetParameter(cAsk(0, 4)).m_lValue2, 300);
    EXPECT_EQ(cEq.cGetParameter(cAsk(0, 4)).m_lIndex, 4);
}

TEST(CGEQObj, BandNumbersOutsideTheEqualiserChangeAndSendNothing)
{
    // One past the last band, far past it, and below zero: -1 becomes 4294967295 when
    // ulGetBandGain takes it as unsigned, and the answer is still 0.
    for (int32_t lIndex : {28, 1000, -1})
    {
        CGEQObj cEq = cPreparedEq();
        EXPECT_EQ(cEq.pcSetParameter(cEdit(0, 0, 700, lIndex), true), nullptr) << lIndex;
        EXPECT_EQ(vecWriteSlot(cEq, 116, 0), vecPreparedSlot());
        EXPECT_EQ(cEq.ulGetBandGain(static_cast<uint32_t>(lIndex)), 0);
        EXPECT_EQ(cEq.cGetParameter(cAsk(0, lIndex)).m_lValue2, 0);
    }
}

TEST(CGEQObj, BypassSendsAWordWithTheLongerTimeout)
{
    CGEQObj cEq;
    // 0x301 has to come out as 1, so the incoming word is not passed on raw.
    vExpectRecord(cEq.pcSetParameter(cEdit(1, 0x301), true),
                  {.ulMessageID = 1, .vecPayload = CByteBuilder().cAddInt32(1), .ulTimeout = 250});
    EXPECT_EQ(cEq.cGetParameter(cAsk(1)).m_lValueKind, 4);
    EXPECT_EQ(cEq.cGetParameter(cAsk(1)).m_lValue, 1);
    vExpectRecord(cEq.pcSetParameter(cEdit(1, 0), true),
                  {.ulMessageID = 1, .vecPayload = CByteBuilder().cAddInt32(0), .ulTimeout = 250});
}

TEST(CGEQObj, FlatZeroesEveryBandRefreshesEachAndSendsOneRecord)
{
    CGEQObj cEq = cPreparedEq();
    // Set up after the preparing read and before the edit, so that the 28 refreshes counted below
    // come from the edit alone.
    CRefreshRecorder cRecorder;
    vExpectRecord(cEq.pcSetParameter(cEdit(2, 123), true),
                  {.ulMessageID = 2, .vecPayload = CByteBuilder().cAddRepeated(112, 0), .ulTimeout = 250});
    ASSERT_EQ(cRecorder.m_vecRefreshes.size(), 28u);
    for (int32_t lBand = 0; lBand < 28; ++lBand)
    {
        const CControlMessage& cRefresh = cRecorder.m_vecRefreshes[size_t(lBand)];
        EXPECT_EQ(cRefresh.m_lParameter, 0);
        EXPECT_EQ(cRefresh.m_lIndex, lBand);
        EXPECT_EQ(cRefresh.m_lValueKind, 1);
        EXPECT_EQ(cRefresh.m_lValue2, 0);
    }
    EXPECT_EQ(cEq.pcSetParameter(cEdit(2), false), nullptr);
}

TEST(CGEQObj, OtherCodesSendNothingAndTheWholeBlockRequestWorks)
{
    CGEQObj cEq = cPreparedEq();
    EXPECT_EQ(cEq.pcSetParameter(cEdit(3, 1, 1), true), nullptr);
    EXPECT_TRUE(bIsEmptyAnswer(cEq.cGetParameter(cAsk(2))));
    EXPECT_TRUE(bIsEmptyAnswer(cEq.cGetParameter(cAsk(3))));
    // Parameter -1 builds its request even with sending switched off, unlike parameters 0 and 2.
    vExpectWholeBlockRequest(cEq.pcSetParameter(cEdit(-1), false));
    EXPECT_TRUE(cEq.bIsValid());
    EXPECT_TRUE(cEq.bIsParameterEnabled(cAsk(0)));
    EXPECT_FALSE(cEq.bIsParameterLocked(cAsk(0)));
}

TEST(CGEQObj, CurveLookupCoversEveryRangeAndNeverLeavesItsTable)
{
    struct Range
    {
        int32_t lFirstIndex;
        int32_t lLastIndex;
        uint32_t ulQ;
    };
    // The lookup index is the gain's magnitude divided by 10, remainder dropped, and the rows run
    // from 0 to 120 without a gap. For {10, 14, 75} the loop tries 100 and 149, then both with a
    // minus sign, and expects 75 each time.
    const std::vector<Range> vecRanges = {
        {0, 9, 71},      {10, 14, 75},    {15, 16, 79},  {17, 17, 84},    {18, 18, 89},    {19, 19, 94},
        {20, 21, 100},   {22, 22, 106},   {23, 24, 112}, {25, 25, 119},   {26, 26, 126},   {27, 27, 130},
        {28, 28, 140},   {29, 29, 150},   {30, 31, 160}, {32, 34, 170},   {35, 37, 180},   {38, 39, 190},
        {40, 42, 200},   {43, 45, 210},   {46, 47, 220}, {48, 49, 240},   {50, 51, 250},   {52, 53, 270},
        {54, 55, 280},   {56, 57, 300},   {58, 59, 320}, {60, 62, 340},   {63, 65, 360},   {66, 69, 380},
        {70, 72, 400},   {73, 75, 430},   {76, 79, 450}, {80, 82, 480},   {83, 85, 500},   {86, 89, 530},
        {90, 92, 570},   {93, 95, 600},   {96, 99, 640}, {100, 104, 670}, {105, 109, 710}, {110, 114, 760},
        {115, 119, 800}, {120, 120, 850},
    };
    for (const Range& cRange : vecRanges)
    {
        for (int32_t lGain : {cRange.lFirstIndex * 10, cRange.lLastIndex * 10 + 9})
        {
            EXPECT_EQ(CGEQObj::ulLookupBandCurve(lGain), cRange.ulQ) << lGain;
            EXPECT_EQ(CGEQObj::ulLookupBandCurve(-lGain), cRange.ulQ) << -lGain;
        }
    }
    EXPECT_EQ(CGEQObj::ulLookupBandCurve(-1200), 850u);
    EXPECT_EQ(CGEQObj::ulLookupBandCurve(95), 71u);
    // 1210 would give index 121, past the last row, so the last value 850 is used. INT32_MIN is
    // listed because its negation does not fit an int32_t.
    for (int32_t lGain : {1210, -1210, 5000, INT32_MAX, INT32_MIN})
        EXPECT_EQ(CGEQObj::ulLookupBandCurve(lGain), 850u) << lGain;
}

TEST(CGEQObj, SlotAndArchiveRoundTripByteForByte)
{
    CGEQObj cEq = cPreparedEq();
    // The reserved bytes come back as 0xA5 and not as the zeros that were read: a write leaves
    // them alone.
    EXPECT_EQ(vecWriteSlot(cEq, 116, 0xA5), vecPreparedSlot(0xA5));
    EXPECT_EQ(cEq.ulGetBandGain(0), -1400);
    EXPECT_EQ(cEq.ulGetBandGain(27), 1300);

    CByteBuilder cRecord;
    cRecord.cAddInt32(1);
    for (int32_t lBand = 0; lBand < 28; ++lBand)
        cRecord.cAddInt32((lBand - 14) * 100);
    cRecord.cAddByte(1).cAddByte(0x3C);
    EXPECT_EQ(vecStore(cEq), cRecord.vecGetBytes());
    CGEQObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, cRecord));
    EXPECT_EQ(vecWriteSlot(cLoaded, 116, 0), vecPreparedSlot());
}

TEST(CGEQObj, ShortBuffersAndForeignRecordsLeaveTheEqualiser)
{
    CGEQObj cEq = cPreparedEq();
    std::vector<uint8_t> vecShort(115, 0x7E);
    EXPECT_EQ(cEq.ulReadBlock(vecShort.data(), 115), 0u);
    EXPECT_EQ(cEq.ulWriteBlock(vecShort.data(), 115), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(115, 0x7E));

    std::vector<uint8_t> vecRecord = vecStore(cEq);
    // A record of another version still loads with true, while one that is a byte short gives
    // false. The version goes back to 1 first so that only the length is wrong.
    vecRecord[0] = 2;
    EXPECT_TRUE(bLoad(cEq, vecRecord));
    vecRecord[0] = 1;
    vecRecord.pop_back();
    EXPECT_FALSE(bLoad(cEq, vecRecord));
    EXPECT_EQ(vecWriteSlot(cEq, 116, 0), vecPreparedSlot());

    cEq.vSetDefaults();
    EXPECT_EQ(vecWriteSlot(cEq, 116, 0), CByteBuilder().cAddRepeated(116, 0).vecGetBytes());
}
