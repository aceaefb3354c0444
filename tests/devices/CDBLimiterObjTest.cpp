/*
 * Exercises a dual-band limiter block through parameter edits and answers, its 48-byte device
 * slot, its archive record and its lock queries. A case typically prepares a limiter, edits or
 * loads it, then compares answers, payloads, written bytes or recorded refreshes with literal
 * values. Thresholds are held with a level offset added, while slots and messages carry them
 * without it, so the offset has to be set before a slot is read. Limits and lock bits come from an
 * entry that is set apart from the slot.
 */
#include "devices/CDBLimiterObj.h"

#include "ProcObjTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
// The device slot of a dual-band limiter whose unit-side thresholds are -1000 and -500.
std::vector<uint8_t> vecPreparedSlot(uint8_t ucAuto, uint8_t ucDualBand)
{
    // The words follow the slot's order, not the parameter numbers: 1, 2, 3, 7, 8, then 4, 5, 6,
    // 9, 10, then 0. All eleven differ, so two swapped fields show up in a comparison. The last
    // two bytes belong to no parameter and fill the slot to 48.
    return CByteBuilder()
        .cAddInt32(-1000)
        .cAddInt32(4000)
        .cAddInt32(8)
        .cAddInt32(600)
        .cAddInt32(6)
        .cAddInt32(-500)
        .cAddInt32(2000)
        .cAddInt32(10)
        .cAddInt32(700)
        .cAddInt32(12)
        .cAddInt32(150000)
        .cAddByte(ucAuto)
        .cAddByte(ucDualBand)
        .cAddRepeated(2, 0);
}

// Offset 2200, so the thresholds are held as 1200 and 1700.
CDBLimiterObj cPreparedLimiter(uint8_t ucAuto = 0, uint8_t ucDualBand = 1)
{
    // The offset goes in first because the read adds it to the threshold words: -1000 + 2200 =
    // 1200 and -500 + 2200 = 1700. No lock entry is set here.
    CDBLimiterObj cLimiter;
    cLimiter.vApplyLevelOffset(2200);
    const std::vector<uint8_t> vecSlot = vecPreparedSlot(ucAuto, ucDualBand);
    EXPECT_EQ(cLimiter.ulReadBlock(vecSlot.data(), 48), 48u);
    return cLimiter;
}

// Payload an edit should return: the slot's fields in the same order, without its two closing
// bytes, so 46 bytes. The threshold is given without the offset; fields that are not arguments
// repeat vecPreparedSlot.
std::vector<uint8_t> vecRecordPayload(int32_t lThreshold1, uint32_t ulFrequency, uint8_t ucAuto, uint8_t ucDualBand)
{
    return CByteBuilder()
        .cAddInt32(lThreshold1)
        .cAddInt32(4000)
        .cAddInt32(8)
        .cAddInt32(600)
        .cAddInt32(6)
        .cAddInt32(-500)
        .cAddInt32(2000)
        .cAddInt32(10)
        .cAddInt32(700)
        .cAddInt32(12)
        .cAddInt32(ulFrequency)
        .cAddByte(ucAuto)
        .cAddByte(ucDualBand);
}
} // namespace

TEST(CDBLimiterObj, RecordCarriesBothBandsWithoutTheOffset)
{
    CDBLimiterObj cLimiter = cPreparedLimiter();
    EXPECT_EQ(lAskedValue(cLimiter, 1), 1200);
    EXPECT_EQ(lAskedValue(cLimiter, 4), 1700);
    // A threshold of 1000 as held becomes 1000 - 2200 = -1200 in the payload. The record carries
    // the whole block, so the crossover edit that follows still shows -1200. cEdit takes a
    // threshold as its third argument and the crossover as its second.
    vExpectRecord(cLimiter.pcSetParameter(cEdit(1, 0, 1000), true),
                  {.ulMessageID = 0, .vecPayload = vecRecordPayload(-1200, 150000, 0, 1)});
    vExpectRecord(cLimiter.pcSetParameter(cEdit(0, 300000), true),
                  {.ulMessageID = 0, .vecPayload = vecRecordPayload(-1200, 300000, 0, 1)});
    vExpectWholeBlockRequest(cLimiter.pcSetParameter(cEdit(-1), false));
}

TEST(CDBLimiterObj, SwitchingToOneBandResetsTheCrossoverAndRefreshesTheSecondBand)
{
    CDBLimiterObj cLimiter = cPreparedLimiter();
    // Created after the slot is read, so the list begins with the edit under test. An entry is
    // parameter, value kind and value: {4, 1, 1700} is parameter 4, kind 1, at 1700.
    CRefreshRecorder cRecorder;
    vExpectRecord(cLimiter.pcSetParameter(cEdit(12, 0), true),
                  {.ulMessageID = 0, .vecPayload = vecRecordPayload(-1000, 200000, 0, 0)});
    EXPECT_EQ(cRecorder.vecSeen(),
              (std::vector<CRefreshRecorder::Seen>{
                  {4, 1, 1700}, {5, 8, 2000}, {6, 5, 10}, {9, 1, 700}, {10, 5, 12}, {0, 2, 200000}}));
    EXPECT_FALSE(cLimiter.bIsEnabled());

    // Moving the crossover off 200000 first makes the next check telling: had it stayed there, a
    // reset on the way back to two bands could not be told from none.
    cLimiter.pcSetParameter(cEdit(0, 150000), false);
    cLimiter.pcSetParameter(cEdit(12, 1), false);
    EXPECT_EQ(lAskedValue(cLimiter, 0), 150000);
    EXPECT_TRUE(cLimiter.bIsEnabled());
}

TEST(CDBLimiterObj, AutoOnRestoresReleasesAndClipThresholds)
{
    for (uint8_t ucAuto : {1, 0, 2})
    {
        SCOPED_TRACE(int(ucAuto));
        CDBLimiterObj cLimiter = cPreparedLimiter();
        CRefreshRecorder cRecorder;
        // Only the low byte counts: 0x101 acts as 1 and 0x100 as 0. A 2 is answered as 1 below,
        // yet just an exact 1 resets the other values.
        cLimiter.pcSetParameter(cEdit(11, 0x100 | ucAuto), false);
        const bool bReset = ucAuto == 1;
        // All eight refreshes come in each run, reset or not. With 1, parameters 3, 6, 8 and 10 go
        // to 16, 7 and 9 to 400, and attacks 2 and 5 stay.
        EXPECT_EQ(cRecorder.vecSeen(), (std::vector<CRefreshRecorder::Seen>{{2, 8, 4000},
                                                                            {3, 5, bReset ? 16 : 8},
                                                                            {5, 8, 2000},
                                                                            {6, 5, bReset ? 16 : 10},
                                                                            {7, 1, bReset ? 400 : 600},
                                                                            {8, 5, bReset ? 16 : 6},
                                                                            {9, 1, bReset ? 400 : 700},
                                                                            {10, 5, bReset ? 16 : 12}}));
        EXPECT_EQ(lAskedValue(cLimiter, 11), ucAuto != 0 ? 1 : 0);
    }
}

TEST(CDBLimiterObj, AttacksFollowTheirBandsFrequency)
{
    CDBLimiterObj cLimiter = cPreparedLimiter();
    CRefreshRecorder cRecorder;
    // Edits of 13 and 14 are stored as parameters 2 and 5 and refreshed under those numbers. The
    // attack is derived from the value sent and need not equal it: 250000 gives 300.
    cLimiter.pcSetParameter(cEdit(13, 8000), false);
    cLimiter.pcSetParameter(cEdit(14, 250000), false);
    EXPECT_EQ(lAskedValue(cLimiter, 2), 8000);
    EXPECT_EQ(lAskedValue(cLimiter, 5), 300);
    EXPECT_EQ(cRecorder.vecSeen(), (std::vector<CRefreshRecorder::Seen>{{2, 8, 8000}, {5, 8, 300}}));
}

TEST(CDBLimiterObj, ThresholdsAreHeldToTheirPairsOfTheEntry)
{
    // The first pair, -2000 to 1000, bounds parameter 4 and the second, -3000 to 2200, parameter
    // 1. They differ so that a mix-up shows: 1500 passes for parameter 1 but would be cut to 1000
    // by the other pair. Parameters 7 and 9 have no pair and keep to 200 to 1200.
    const DBLimiterLimitsEntry cEntry{-2000, 1000, -3000, 2200, 0};
    struct Case
    {
        int32_t lParameter;
        int32_t lSent;
        int32_t lStored;
    };
    const std::vector<Case> vecCases = {
        {1, -3001, -3000}, {1, 2201, 2200},   {1, 1500, 1500}, {4, -2001, -2000},
        {4, 1001, 1000},   {4, -1500, -1500}, {7, 5000, 1200}, {9, -5000, 200},
    };
    for (const Case& cCase : vecCases)
    {
        CDBLimiterObj cLimiter = cPreparedLimiter();
        cLimiter.vSetLockInfo(&cEntry);
        cLimiter.pcSetParameter(cEdit(cCase.lParameter, 0, cCase.lSent), false);
        EXPECT_EQ(lAskedValue(cLimiter, cCase.lParameter), cCase.lStored) << cCase.lParameter << " " << cCase.lSent;
    }
    // Without an entry a threshold is held to the block's own range.
    CDBLimiterObj cUnbound = cPreparedLimiter();
    cUnbound.pcSetParameter(cEdit(1, 0, 9000), false);
    EXPECT_EQ(lAskedValue(cUnbound, 1), 2200);
}

TEST(CDBLimiterObj, LockTestsReadTheEntrysLockWordAndTheModes)
{
    struct Mask
    {
        int32_t lParameter;
        uint32_t ulReadOnlyOnly;
        uint32_t ulLocked;
    };
    // The read-only mask is the locked bits plus these low bits.
    const std::vector<Mask> vecMasks = {
        {0, 0x10, 0x00020000},   {1, 0x40, 0x00080000},  {2, 0x100, 0x00200000},   {3, 0x400, 0x00800000},
        {4, 0x20, 0x00040000},   {5, 0x80, 0x00100000},  {6, 0x200, 0x00400000},   {7, 0x1000, 0x02000000},
        {8, 0x4000, 0x08000000}, {9, 0x800, 0x01000000}, {10, 0x2000, 0x04000000}, {11, 0x04, 0x00008000},
        {12, 0x08, 0x00010000},
    };
    for (const Mask& cMask : vecMasks)
    {
        SCOPED_TRACE(cMask.lParameter);
        // The words are: no bit, the read-only bit, the locked bit, the bit that locks the whole
        // block, and all bits but those three, which shows that other parameters' bits have no
        // effect. For parameter 0, 0x10 gives read-only but not locked, while 0x00020000 gives
        // both.
        for (uint32_t ulLock : {0u, cMask.ulReadOnlyOnly, cMask.ulLocked, 0x80000000u,
                                ~(cMask.ulReadOnlyOnly | cMask.ulLocked | 0x80000000u)})
        {
            const DBLimiterLimitsEntry cEntry{-3000, 2200, -3000, 2200, ulLock};
            // Auto off and two bands leave parameters 0 to 12 enabled, so a disabled one here is
            // due to the lock word.
            CDBLimiterObj cLimiter = cPreparedLimiter(0, 1);
            cLimiter.vSetLockInfo(&cEntry);
            const bool bReadOnly = (ulLock & (cMask.ulReadOnlyOnly | cMask.ulLocked | 0x80000000u)) != 0;
            const bool bLocked = (ulLock & (cMask.ulLocked | 0x80000000u)) != 0;
            EXPECT_EQ(cLimiter.bIsParameterEnabled(cAsk(cMask.lParameter)), !bReadOnly) << std::hex << ulLock;
            EXPECT_EQ(cLimiter.bIsParameterLocked(cAsk(cMask.lParameter)), bLocked) << std::hex << ulLock;
            EXPECT_EQ(cLimiter.bIsParameterReadOnly(cAsk(cMask.lParameter)), bReadOnly) << std::hex << ulLock;
        }
    }
}

TEST(CDBLimiterObj, ModesDecideWhichParametersAreEnabled)
{
    struct Case
    {
        uint8_t ucAuto;
        uint8_t ucDualBand;
        std::vector<bool> vecEnabled;
    };
    // Indexed by parameter. Auto switches off 2, 3, 5, 6, 8 and 10; one band switches off 0, 4, 5,
    // 6, 9 and 10; a ucDualBand of 2 switches off 0, 5, 6 and 10 but keeps 4 and 9. The effects
    // add up, as in the last row, where an auto of 3 counts as on. Parameters 11 and 12 stay
    // enabled, so the modes can be changed back.
    const std::vector<Case> vecCases = {
        {0, 1, {true, true, true, true, true, true, true, true, true, true, true, true, true}},
        {1, 1, {true, true, false, false, true, false, false, true, false, true, false, true, true}},
        {0, 0, {false, true, true, true, false, false, false, true, true, false, false, true, true}},
        {0, 2, {false, true, true, true, true, false, false, true, true, true, false, true, true}},
        {3, 2, {false, true, false, false, true, false, false, true, false, true, false, true, true}},
    };
    const DBLimiterLimitsEntry cEntry{-3000, 2200, -3000, 2200, 0};
    for (const Case& cCase : vecCases)
    {
        CDBLimiterObj cLimiter = cPreparedLimiter(cCase.ucAuto, cCase.ucDualBand);
        cLimiter.vSetLockInfo(&cEntry);
        for (int32_t lParameter = 0; lParameter <= 12; ++lParameter)
        {
            EXPECT_EQ(cLimiter.bIsParameterEnabled(cAsk(lParameter)), cCase.vecEnabled[size_t(lParameter)])
                << "auto " << int(cCase.ucAuto) << " dual " << int(cCase.ucDualBand) << " parameter " << lParameter;
            EXPECT_FALSE(cLimiter.bIsParameterLocked(cAsk(lParameter)));
        }
        // 13 and 14 take edits, yet all three queries answer false for them, so a false from
        // bIsParameterReadOnly does not mean that a parameter is enabled.
        for (int32_t lParameter : {13, 14, -1})
        {
            EXPECT_FALSE(cLimiter.bIsParameterEnabled(cAsk(lParameter)));
            EXPECT_FALSE(cLimiter.bIsParameterLocked(cAsk(lParameter)));
            EXPECT_FALSE(cLimiter.bIsParameterReadOnly(cAsk(lParameter)));
        }
    }
    CDBLimiterObj cUnbound = cPreparedLimiter();
    EXPECT_TRUE(cUnbound.bIsParameterEnabled(cAsk(1)));
    EXPECT_FALSE(cUnbound.bIsParameterLocked(cAsk(1)));
}

TEST(CDBLimiterObj, AnswersKinds)
{
    const CDBLimiterObj cLimiter = cPreparedLimiter(5, 1);
    const std::vector<int32_t> vecKinds = {2, 1, 8, 5, 1, 8, 5, 1, 5, 1, 5, 4, 5};
    for (int32_t lParameter = 0; lParameter <= 12; ++lParameter)
        EXPECT_EQ(cLimiter.cGetParameter(cAsk(lParameter)).m_lValueKind, vecKinds[size_t(lParameter)]) << lParameter;
    EXPECT_EQ(lAskedValue(cLimiter, 11), 1);
    EXPECT_TRUE(bIsEmptyAnswer(cLimiter.cGetParameter(cAsk(13))));
}

TEST(CDBLimiterObj, SlotRoundTripsAndRefusesAShortBuffer)
{
    CDBLimiterObj cLimiter = cPreparedLimiter(1, 1);
    std::vector<uint8_t> vecExpected = vecPreparedSlot(1, 1);
    // These bytes were read as 0 and are expected as 0xEE: the write skips them and leaves what
    // the buffer held.
    vecExpected[46] = vecExpected[47] = 0xEE;
    EXPECT_EQ(vecWriteSlot(cLimiter, 48), vecExpected);

    std::vector<uint8_t> vecShort(47, 0x29);
    EXPECT_EQ(cLimiter.ulReadBlock(vecShort.data(), 47), 0u);
    EXPECT_EQ(cLimiter.ulWriteBlock(vecShort.data(), 47), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(47, 0x29));
    EXPECT_EQ(vecWriteSlot(cLimiter, 48), vecExpected);
}

TEST(CDBLimiterObj, ArchiveRecordRoundTripsAndRestoresStrayValuesOnLoad)
{
    CDBLimiterObj cLimiter = cPreparedLimiter(0, 1);
    // The record starts with 1, then lists parameters 0 to 12 in number order, unlike the slot.
    // Thresholds are stored as held, with the offset included.
    const std::vector<uint8_t> vecRecord = CByteBuilder()
                                               .cAddInt32(1)
                                               .cAddInt32(150000)
                                               .cAddInt32(1200)
                                               .cAddInt32(4000)
                                               .cAddInt32(8)
                                               .cAddInt32(1700)
                                               .cAddInt32(2000)
                                               .cAddInt32(10)
                                               .cAddInt32(600)
                                               .cAddInt32(6)
                                               .cAddInt32(700)
                                               .cAddInt32(12)
                                               .cAddByte(0)
                                               .cAddByte(1);
    EXPECT_EQ(vecStore(cLimiter), vecRecord);

    CDBLimiterObj cLoaded;
    cLoaded.vApplyLevelOffset(2200);
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);

    // Stray thresholds move to the nearest bound, -3001 to -3000 and 2201 to 2200. Other stray
    // values take a default instead: 1, 33, 0 and 40 become 16, 199 and 1201 become 400. The
    // crossover keeps 150000 although the second mode byte is 0, so a load, unlike an edit of
    // parameter 12, does not reset it.
    EXPECT_TRUE(bLoad(cLoaded, CByteBuilder()
                                   .cAddInt32(1)
                                   .cAddInt32(150000)
                                   .cAddInt32(-3001)
                                   .cAddInt32(4000)
                                   .cAddInt32(1)
                                   .cAddInt32(2201)
                                   .cAddInt32(2000)
                                   .cAddInt32(33)
                                   .cAddInt32(199)
                                   .cAddInt32(0)
                                   .cAddInt32(1201)
                                   .cAddInt32(40)
                                   .cAddByte(1)
                                   .cAddByte(0)));
    EXPECT_EQ(vecStore(cLoaded), CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddInt32(150000)
                                     .cAddInt32(-3000)
                                     .cAddInt32(4000)
                                     .cAddInt32(16)
                                     .cAddInt32(2200)
                                     .cAddInt32(2000)
                                     .cAddInt32(16)
                                     .cAddInt32(400)
                                     .cAddInt32(16)
                                     .cAddInt32(400)
                                     .cAddInt32(16)
                                     .cAddByte(1)
                                     .cAddByte(0)
                                     .vecGetBytes());

    const std::vector<uint8_t> vecBefore = vecStore(cLimiter);
    std::vector<uint8_t> vecOtherVersion = vecRecord;
    vecOtherVersion[0] = 2;
    EXPECT_TRUE(bLoad(cLimiter, vecOtherVersion));
    EXPECT_FALSE(bLoad(cLimiter, std::vector<uint8_t>(vecRecord.begin(), vecRecord.end() - 1)));
    EXPECT_EQ(vecStore(cLimiter), vecBefore);
}

TEST(CDBLimiterObj, ValidityBoundsEveryField)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue;
        bool bValid;
    };
    // The cases sit at the edges: 2000 to 2000000 for 0, -3000 to 2200 for 1 and 4, at most 100000
    // for 2 and 5, 200 to 1200 for 7 and 9.
    const std::vector<Case> vecCases = {
        {0, 2000, true},   {0, 1999, false},  {0, 2000000, true}, {0, 2000001, false}, {1, -3000, true},
        {1, -3001, false}, {1, 2200, true},   {1, 2201, false},   {4, -3001, false},   {4, 2201, false},
        {2, 99, false},    {2, 100000, true}, {5, 100001, false}, {3, 1, false},       {3, 32, true},
        {6, 33, false},    {8, 1, false},     {10, 33, false},    {7, 199, false},     {7, 1200, true},
        {9, 1201, false},  {9, 200, true},
    };
    // Where each parameter's word lies in the slot; thresholds travel below the offset of 2200.
    constexpr uint32_t SLOT_OFFSETS[] = {40, 0, 4, 8, 20, 24, 28, 12, 16, 32, 36};
    for (const Case& cCase : vecCases)
    {
        // A slot as a unit may report it: nothing holds it on the way in.
        std::vector<uint8_t> vecSlot = vecPreparedSlot(0, 1);
        const bool bThreshold = cCase.lParameter == 1 || cCase.lParameter == 4;
        // For parameter 1 and -3001 the word is -3001 - 2200 = -5201, which the read turns back
        // into -3001.
        const int32_t lWord = bThreshold ? cCase.lValue - 2200 : cCase.lValue;
        std::memcpy(vecSlot.data() + SLOT_OFFSETS[cCase.lParameter], &lWord, 4);
        CDBLimiterObj cLimiter;
        cLimiter.vApplyLevelOffset(2200);
        ASSERT_EQ(cLimiter.ulReadBlock(vecSlot.data(), 48), 48u);
        EXPECT_EQ(cLimiter.bIsValid(), cCase.bValid) << cCase.lParameter << " " << cCase.lValue;
    }
}

TEST(CDBLimiterObj, DefaultsAndCopiesKeepOffsetAndEntry)
{
    const DBLimiterLimitsEntry cLocked{-3000, 2200, -3000, 2200, 0x80000000};
    CDBLimiterObj cLimiter = cPreparedLimiter(0, 1);
    cLimiter.vSetLockInfo(&cLocked);
    cLimiter.vSetDefaults();
    EXPECT_TRUE(cLimiter.bIsParameterLocked(cAsk(0)));
    // Default thresholds are held as 0, so the slot carries 0 - 2200 = -2200; had the defaults
    // dropped the offset, these words would be 0.
    EXPECT_EQ(vecWriteSlot(cLimiter, 48), CByteBuilder()
                                              .cAddInt32(-2200)
                                              .cAddInt32(45000)
                                              .cAddInt32(16)
                                              .cAddInt32(400)
                                              .cAddInt32(16)
                                              .cAddInt32(-2200)
                                              .cAddInt32(45000)
                                              .cAddInt32(16)
                                              .cAddInt32(400)
                                              .cAddInt32(16)
                                              .cAddInt32(200000)
                                              .cAddByte(1)
                                              .cAddByte(0)
                                              .cAddRepeated(2, 0xEE)
                                              .vecGetBytes());

    CDBLimiterObj cSource = cPreparedLimiter();
    CDBLimiterObj cCopy;
    const DBLimiterLimitsEntry cOpen{-3000, 2200, -3000, 2200, 0};
    cCopy.vSetLockInfo(&cOpen);
    // The source has no entry and the copy an open one. The copy takes over the contents, stays
    // unlocked and holds an edit of 9000 to 2200.
    cCopy = cSource;
    EXPECT_EQ(vecStore(cCopy), vecStore(cSource));
    EXPECT_FALSE(cCopy.bIsParameterLocked(cAsk(0)));
    cCopy.pcSetParameter(cEdit(1, 0, 9000), false);
    EXPECT_EQ(lAskedValue(cCopy, 1), 2200);
}
