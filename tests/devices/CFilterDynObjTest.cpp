/*
 * Checks one filter band through its byte forms: the 16-byte slot, the 8-byte crossover slot, the
 * edit record and the archive record. Most tests fill a band from a slot, change it with
 * pcSetParameter, and read it back through lAskedValue, a record or another slot. A limits entry
 * bound with vSetLockInfo supplies ranges and a lock word; without one, the rules of the filter
 * type still apply. Parameters go by number: 1 gain, 2 frequency, 3 Q, 4 type, 5 bypass, 7 status
 * and 8 position.
 */
#include "devices/CFilterDynObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The slot holds frequency, gain and Q as 32-bit words, then type, bypass, position and status as
// single bytes, 16 in all. The arguments come in another order, with type and gain first.
CFilterDynObj cBandFromSlot(uint32_t ulType, int32_t lGain, uint32_t ulFrequency, uint32_t ulQ, uint8_t ucBypass = 0,
                            uint8_t ucPosition = 2, int8_t cStatus = 0)
{
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(ulFrequency)
                                             .cAddInt32(lGain)
                                             .cAddInt32(ulQ)
                                             .cAddByte(ulType)
                                             .cAddByte(ucBypass)
                                             .cAddByte(ucPosition)
                                             .cAddByte(static_cast<uint8_t>(cStatus));
    CFilterDynObj cBand;
    EXPECT_EQ(cBand.ulReadBlock(vecSlot.data(), 16), 16u);
    return cBand;
}

BandLimitsEntry cEntry(uint32_t ulLockWord = 0)
{
    // Lowest and highest gain, then Q, then frequency, and last the lock word. All are plain
    // numbers, so a swapped pair would still compile; the clamping test is what pins the order.
    return {-1200, 1000, 50, 5000, 4000, 1600000, ulLockWord};
}
} // namespace

TEST(CFilterDynObj, EveryEditSendsTheTwentySixByteBandRecord)
{
    CFilterDynObj cBand = cBandFromSlot(0, -300, 20000, 300, 1, 4, 0);
    // The record holds gain, frequency, Q, type, the fourth argument of cEdit, bypass, position
    // and status: five words, two bytes and a word make 26 bytes. Status and position edits take
    // their value from the third argument.
    vExpectRecord(cBand.pcSetParameter(cEdit(7, 0, 0, 11), true), {.ulMessageID = 0,
                                                                   .vecPayload = CByteBuilder()
                                                                                     .cAddInt32(-300)
                                                                                     .cAddInt32(20000)
                                                                                     .cAddInt32(300)
                                                                                     .cAddInt32(0)
                                                                                     .cAddInt32(11)
                                                                                     .cAddByte(1)
                                                                                     .cAddByte(4)
                                                                                     .cAddInt32(0)});
    // Position is one byte in the record, so 0x1FE goes out as 0xFE. The next record shows 0xFE
    // too, because the edits act on the same band.
    vExpectRecord(cBand.pcSetParameter(cEdit(8, 0, 0x1FE, 11), true), {.ulMessageID = 0,
                                                                       .vecPayload = CByteBuilder()
                                                                                         .cAddInt32(-300)
                                                                                         .cAddInt32(20000)
                                                                                         .cAddInt32(300)
                                                                                         .cAddInt32(0)
                                                                                         .cAddInt32(11)
                                                                                         .cAddByte(1)
                                                                                         .cAddByte(0xFE)
                                                                                         .cAddInt32(0)});
    vExpectRecord(cBand.pcSetParameter(cEdit(7, 0, -1, 1), true), {.ulMessageID = 0,
                                                                   .vecPayload = CByteBuilder()
                                                                                     .cAddInt32(-300)
                                                                                     .cAddInt32(20000)
                                                                                     .cAddInt32(300)
                                                                                     .cAddInt32(0)
                                                                                     .cAddInt32(1)
                                                                                     .cAddByte(1)
                                                                                     .cAddByte(0xFE)
                                                                                     .cAddInt32(-1)});
    // Parameter -1 stands for no single field: it yields a request for the whole block, even with
    // the flag false.
    vExpectWholeBlockRequest(cBand.pcSetParameter(cEdit(-1), false));
}

TEST(CFilterDynObj, BandEntryClampsGainFrequencyAndQBeforeTheTypeRules)
{
    const BandLimitsEntry cLimits = cEntry();
    struct Case
    {
        uint32_t ulType;
        int32_t lParameter;
        int32_t lValue;
        int32_t lStored;
    };
    // Some values lie inside the entry's range and are still changed by the type: type 2 lifts
    // frequency 5000 to 10000 although the entry allows 4000, and type 1 cuts Q 300 to 200
    // although the entry allows 5000. Gain -500 passes both steps.
    const std::vector<Case> vecCases = {
        {0, 1, -3000, -1200},     {0, 1, 1500, 1000},  {0, 1, -500, -500},   {0, 2, 100, 4000},
        {0, 2, 1700000, 1600000}, {2, 2, 5000, 10000}, {0, 3, 10, 50},       {0, 3, 9000, 5000},
        {1, 3, 300, 200},         {6, 3, 50, 50},      {3, 1, -1300, -1200},
    };
    for (const Case& cCase : vecCases)
    {
        CFilterDynObj cBand = cBandFromSlot(cCase.ulType, 0, 100000, 100);
        cBand.vSetLockInfo(&cLimits);
        // The value goes into both value arguments, so a row need not say which one its parameter
        // reads.
        CControlMessage cChange = cEdit(cCase.lParameter, cCase.lValue, cCase.lValue);
        cBand.pcSetParameter(cChange, false);
        EXPECT_EQ(lAskedValue(cBand, cCase.lParameter), cCase.lStored)
            << "type " << cCase.ulType << " parameter " << cCase.lParameter << " value " << cCase.lValue;
    }
    // With no entry bound, gain -2900 is stored as given, where cEntry would have stopped it at
    // -1200.
    CFilterDynObj cUnbound = cBandFromSlot(0, 0, 100000, 100);
    cUnbound.pcSetParameter(cEdit(1, 0, -2900), false);
    EXPECT_EQ(lAskedValue(cUnbound, 1), -2900);
}

TEST(CFilterDynObj, LockedFieldsKeepTheirValueButTheRecordStillGoesOut)
{
    struct Case
    {
        uint32_t ulLockWord;
        int32_t lParameter;
    };
    // Two bits lock each field: 0x08 and 0x100 gain, 0x20 and 0x400 frequency, 0x10 and 0x200 Q.
    // The top bit locks all three.
    for (const Case& cCase : {Case{0x08, 1}, Case{0x100, 1}, Case{0x20, 2}, Case{0x400, 2}, Case{0x10, 3},
                              Case{0x200, 3}, Case{0x80000000, 1}, Case{0x80000000, 2}, Case{0x80000000, 3}})
    {
        SCOPED_TRACE(testing::Message() << std::hex << cCase.ulLockWord << " parameter " << cCase.lParameter);
        const BandLimitsEntry cLimits = cEntry(cCase.ulLockWord);
        CFilterDynObj cBand = cBandFromSlot(0, -600, 200000, 400, 0, 3, 0);
        cBand.vSetLockInfo(&cLimits);
        // Both 7000 and 700 differ from the gain, frequency and Q held here, so an edit that got
        // past the lock would show whichever value was read.
        vExpectRecord(cBand.pcSetParameter(cEdit(cCase.lParameter, 7000, 700), true),
                      {.ulMessageID = 0,
                       .vecPayload = CByteBuilder()
                                         .cAddInt32(-600)
                                         .cAddInt32(200000)
                                         .cAddInt32(400)
                                         .cAddInt32(0)
                                         .cAddInt32(0)
                                         .cAddByte(0)
                                         .cAddByte(3)
                                         .cAddInt32(0)});
    }
    // 0x1840 is 0x1000 + 0x800 + 0x40, the bits for bypass and type. The setter takes both edits
    // all the same, and the change to type 6 also moves Q from 400 to 90.
    const BandLimitsEntry cTypeAndBypassLocked = cEntry(0x1840);
    CFilterDynObj cBand = cBandFromSlot(0, -600, 200000, 400);
    cBand.vSetLockInfo(&cTypeAndBypassLocked);
    cBand.pcSetParameter(cEdit(5, 1), false);
    cBand.pcSetParameter(cEdit(4, 6), false);
    EXPECT_EQ(lAskedValue(cBand, 5), 1);
    EXPECT_EQ(lAskedValue(cBand, 4), 6);
    EXPECT_EQ(lAskedValue(cBand, 3), 90);
}

TEST(CFilterDynObj, TypeChangeFollowsTheFilterRulesAndRefreshes)
{
    CRefreshRecorder cRecorder;
    // No entry is bound, so the corrections come from the type alone: type 2 raises gain -2500 to
    // -1500 and frequency 5000 to 10000, and sets Q to 70. That Q is a starting value and not a
    // limit, as the archive test keeps 150 for type 2.
    CFilterDynObj cBand = cBandFromSlot(0, -2500, 5000, 400);
    cBand.pcSetParameter(cEdit(4, 2), false);
    EXPECT_EQ(lAskedValue(cBand, 1), -1500);
    EXPECT_EQ(lAskedValue(cBand, 2), 10000);
    EXPECT_EQ(lAskedValue(cBand, 3), 70);
    // The refreshes come in the order gain, Q, frequency and carry the corrected values; the type
    // itself is not among them.
    EXPECT_EQ(cRecorder.vecSeen(), (std::vector<CRefreshRecorder::Seen>{{1, 1, -1500}, {3, 3, 70}, {2, 2, 10000}}));
}

TEST(CFilterDynObj, AnswersStatusAndPositionInTheFirstValueWord)
{
    CFilterDynObj cBand;
    // A fresh band answers -1 for status and position and counts as unused. Status comes under
    // value kind 5, gain under kind 1.
    const CControlMessage cStatus = cBand.cGetParameter(cAsk(7));
    EXPECT_EQ(cStatus.m_lValueKind, 5);
    EXPECT_EQ(cStatus.m_lValue, -1);
    EXPECT_EQ(cStatus.m_lValue2, 0);
    EXPECT_EQ(lAskedValue(cBand, 8), -1);
    EXPECT_EQ(cBand.ulGetBandPosition(), -1);
    EXPECT_TRUE(cBand.bIsBandUnused());
    cBand.vSetBandPosition(5);
    cBand.vSetBandStatus(0);
    EXPECT_EQ(lAskedValue(cBand, 8), 5);
    EXPECT_EQ(cBand.lGetBandStatus(), 0);
    EXPECT_FALSE(cBand.bIsBandUnused());
    EXPECT_EQ(lAskedValue(cBand, 1), 0);
    EXPECT_EQ(cBand.cGetParameter(cAsk(1)).m_lValueKind, 1);
    EXPECT_TRUE(bIsEmptyAnswer(cBand.cGetParameter(cAsk(6))));
    EXPECT_TRUE(bIsEmptyAnswer(cBand.cGetParameter(cAsk(9))));
}

TEST(CFilterDynObj, LockTestsReadTheBandLockWord)
{
    struct Case
    {
        uint32_t ulType;
        bool bEntry;
        uint32_t ulLock;
        int32_t lParameter;
        bool bEnabled;
        bool bLocked;
        bool bReadOnly;
    };
    // For each of the parameters 1 to 5 the lower bit (0x08 to 0x80) makes it read-only without
    // locking it, and the higher bit (0x100 to 0x1000) does both; either one disables it. Type 3
    // locks gain and type 11 locks Q by themselves, with or without an entry, and neither is
    // read-only then. Another field's bit has no effect: 0x400 leaves bypass enabled. Number 99
    // stays enabled even under a full lock word.
    const std::vector<Case> vecCases = {
        {0, true, 0x00000000, 1, true, false, false},  {0, true, 0x00000008, 1, false, false, true},
        {0, true, 0x00000100, 1, false, true, true},   {3, true, 0x00000000, 1, false, true, false},
        {3, false, 0, 1, false, true, false},          {0, false, 0, 1, true, false, false},
        {0, true, 0x00000020, 2, false, false, true},  {0, true, 0x00000400, 2, false, true, true},
        {0, true, 0x00000010, 3, false, false, true},  {0, true, 0x00000200, 3, false, true, true},
        {11, true, 0x00000000, 3, false, true, false}, {11, false, 0, 3, false, true, false},
        {0, true, 0x00000040, 4, false, false, true},  {0, true, 0x00000800, 4, false, true, true},
        {0, true, 0x00000080, 5, false, false, true},  {0, true, 0x00001000, 5, false, true, true},
        {0, true, 0x80000000, 5, false, true, true},   {0, true, 0x00000400, 5, true, false, false},
        {0, true, 0xFFFFFFFF, 99, true, false, false}, {0, true, 0x00000000, 6, false, false, false},
        {0, false, 0, 6, false, true, false},          {0, false, 0, 0, false, true, false},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.ulType << " entry " << cCase.bEntry << " lock 0x"
                                        << std::hex << cCase.ulLock << std::dec << " parameter " << cCase.lParameter);
        const BandLimitsEntry cLimits = cEntry(cCase.ulLock);
        CFilterDynObj cBand = cBandFromSlot(cCase.ulType, 0, 100000, 100);
        // No entry differs from an entry whose lock word is zero: parameter 6 is locked without
        // one and not locked with one, though disabled in both cases.
        if (cCase.bEntry)
            cBand.vSetLockInfo(&cLimits);
        vExpectLockAnswers(cBand, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bReadOnly);
    }
}

TEST(CFilterDynObj, BandLockSummaries)
{
    struct Case
    {
        uint32_t ulLock;
        bool bUnlocked;
        bool bTypeUnlocked;
    };
    // The field locks sit in bits 3 to 12, with the lock for everything in bit 31. The masks 0x07
    // and 0x7FFFE000 fill the bits outside these and leave both answers true. bIsTypeUnlocked also
    // stays true for 0x08 and 0x800, where bIsUnlocked turns false.
    for (const Case& cCase :
         {Case{0x00000000, true, true}, Case{0x00000007, true, true}, Case{0x00000008, false, true},
          Case{0x00000800, false, true}, Case{0x00000080, false, false}, Case{0x00001000, false, false},
          Case{0x80000000, false, false}, Case{0x7FFFE000, true, true}})
    {
        const BandLimitsEntry cLimits = cEntry(cCase.ulLock);
        CFilterDynObj cBand;
        cBand.vSetLockInfo(&cLimits);
        EXPECT_EQ(cBand.bIsUnlocked(), cCase.bUnlocked) << std::hex << cCase.ulLock;
        EXPECT_EQ(cBand.bIsTypeUnlocked(), cCase.bTypeUnlocked) << std::hex << cCase.ulLock;
    }
    CFilterDynObj cUnbound;
    EXPECT_TRUE(cUnbound.bIsUnlocked());
    EXPECT_TRUE(cUnbound.bIsTypeUnlocked());
}

TEST(CFilterDynObj, SlotsPackAndUnpackWithASignedStatus)
{
    const std::vector<uint8_t> vecSlot =
        CByteBuilder().cAddInt32(250000).cAddInt32(-700).cAddInt32(70).cAddByte(1).cAddByte(1).cAddByte(0xFF).cAddByte(
            0xFF);
    CFilterDynObj cBand;
    EXPECT_EQ(cBand.ulReadBlock(vecSlot.data(), 16), 16u);
    EXPECT_EQ(cBand.lGetBandStatus(), -1);
    EXPECT_TRUE(cBand.bIsBandUnused());
    EXPECT_EQ(vecWriteSlot(cBand, 16), vecSlot);

    // The filler 0xEE shows which bytes are written: the crossover slot takes frequency, type and
    // bypass in six bytes and leaves the last two alone.
    std::vector<uint8_t> vecXover(8, 0xEE);
    EXPECT_EQ(cBand.ulWriteXoverBlock(vecXover.data(), 8), 8u);
    EXPECT_EQ(vecXover,
              CByteBuilder().cAddInt32(250000).cAddByte(1).cAddByte(1).cAddByte(0xEE).cAddByte(0xEE).vecGetBytes());
    // The last two bytes are ignored on reading, and type 200 is kept as it comes. vecBack starts
    // with the same two bytes in its tail, which the write leaves alone, so the whole slots
    // compare equal.
    const std::vector<uint8_t> vecHighPass =
        CByteBuilder().cAddInt32(1000).cAddByte(200).cAddByte(0).cAddByte(0x12).cAddByte(0x34);
    EXPECT_EQ(cBand.ulReadXoverBlock(vecHighPass.data(), 8), 8u);
    EXPECT_EQ(lAskedValue(cBand, 4), 200);
    std::vector<uint8_t> vecBack(8, 0x12);
    vecBack[7] = 0x34;
    cBand.ulWriteXoverBlock(vecBack.data(), 8);
    EXPECT_EQ(vecBack, vecHighPass);

    // One byte too few makes each call return 0 and change neither side: the buffer stays at 0x66,
    // and the type is still 200.
    std::vector<uint8_t> vecShort(15, 0x66);
    EXPECT_EQ(cBand.ulReadBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(cBand.ulWriteBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(cBand.ulReadXoverBlock(vecShort.data(), 7), 0u);
    EXPECT_EQ(cBand.ulWriteXoverBlock(vecShort.data(), 7), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(15, 0x66));
    EXPECT_EQ(lAskedValue(cBand, 4), 200);
}

TEST(CFilterDynObj, ArchiveRecordRoundTripsAndCorrectsRanges)
{
    CFilterDynObj cBand = cBandFromSlot(2, -800, 300000, 150, 1, 6, 0);
    // The archive has its own order: version 1, gain, frequency, Q and type as words, a bypass
    // byte, status as a word and the position byte last.
    const std::vector<uint8_t> vecRecord = CByteBuilder()
                                               .cAddInt32(1)
                                               .cAddInt32(-800)
                                               .cAddInt32(300000)
                                               .cAddInt32(150)
                                               .cAddInt32(2)
                                               .cAddByte(1)
                                               .cAddInt32(0)
                                               .cAddByte(6);
    EXPECT_EQ(vecStore(cBand), vecRecord);
    CFilterDynObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);

    // Loading applies the limits of type 2: frequency 3000 rises to 10000 and Q 500 drops to 200.
    // Unlike a type edit, it does not set Q to 70.
    EXPECT_TRUE(bLoad(cLoaded, CByteBuilder()
                                   .cAddInt32(1)
                                   .cAddInt32(-800)
                                   .cAddInt32(3000)
                                   .cAddInt32(500)
                                   .cAddInt32(2)
                                   .cAddByte(0)
                                   .cAddInt32(-1)
                                   .cAddByte(255)));
    EXPECT_EQ(vecStore(cLoaded), CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddInt32(-800)
                                     .cAddInt32(10000)
                                     .cAddInt32(200)
                                     .cAddInt32(2)
                                     .cAddByte(0)
                                     .cAddInt32(-1)
                                     .cAddByte(255)
                                     .vecGetBytes());

    const std::vector<uint8_t> vecBefore = vecStore(cLoaded);
    // Version 3 is passed over and still reports success, while a version 1 record that lacks its
    // position byte fails. Both must leave the band as it was, so no field may be applied before
    // the record is complete.
    EXPECT_TRUE(bLoad(cLoaded, CByteBuilder()
                                   .cAddInt32(3)
                                   .cAddInt32(1)
                                   .cAddInt32(1)
                                   .cAddInt32(1)
                                   .cAddInt32(1)
                                   .cAddByte(1)
                                   .cAddInt32(1)
                                   .cAddByte(1)));
    EXPECT_FALSE(bLoad(
        cLoaded,
        CByteBuilder().cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddByte(1).cAddInt32(1)));
    EXPECT_EQ(vecStore(cLoaded), vecBefore);
}

TEST(CFilterDynObj, DefaultsAndCopies)
{
    CFilterDynObj cBand = cBandFromSlot(3, -700, 250000, 70, 1, 4, 0);
    const BandLimitsEntry cLimits = cEntry(0x100);
    cBand.vSetLockInfo(&cLimits);

    CFilterDynObj cCopy;
    const BandLimitsEntry cOpen = cEntry();
    cCopy.vSetLockInfo(&cOpen);
    cCopy = cBand;
    EXPECT_EQ(vecWriteSlot(cCopy, 16), vecWriteSlot(cBand, 16));
    EXPECT_FALSE(cCopy.bIsParameterLocked(cAsk(2)));

    // The defaults take the given frequency and set gain 0, Q 300, type 0 and no bypass; position
    // and status return to the unused mark of a fresh band.
    cBand.vSetDefaultsAtFrequency(12500);
    EXPECT_EQ(vecWriteSlot(cBand, 16), CByteBuilder()
                                           .cAddInt32(12500)
                                           .cAddInt32(0)
                                           .cAddInt32(300)
                                           .cAddByte(0)
                                           .cAddByte(0)
                                           .cAddByte(255)
                                           .cAddByte(0xFF)
                                           .vecGetBytes());
    EXPECT_TRUE(cBand.bIsValid());
    // Type 3 locks gain by itself, but the band is type 0 by now. The lock seen here therefore
    // comes from bit 0x100 of the entry, which shows that the defaults leave the entry bound.
    EXPECT_TRUE(cBand.bIsParameterLocked(cAsk(1)));
}
