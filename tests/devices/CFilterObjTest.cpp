/*
 * Checks a filter that holds gain, frequency, Q, type, bypass and a lock byte, and that is reached
 * through edits, two packed device slots and an archive record. The table tests fill a filter from
 * raw slot bytes, apply an edit or a load, then ask for the stored value by parameter number: 1
 * gain, 2 frequency, 3 Q, 4 type, 5 bypass. Edits pull a value into the range of the current type,
 * whereas slot reads store it as it comes, so a test can start from values outside the range.
 */
#include "devices/CFilterObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The slot a filter of the type fills: a crossover type's own, an EQ band for every other.
EFilterSlot eSlotFor(uint32_t ulType)
{
    if (ulType >= 100 && ulType <= 111)
        return EFilterSlot::HIGH_PASS;
    return ulType >= 200 && ulType <= 211 ? EFilterSlot::LOW_PASS : EFilterSlot::EQ_BAND;
}

// A filter with its fields set straight from device slots, so that no edit rule or hold touches them: the EQ slot,
// then for a type above 127, which the EQ slot's signed type byte cannot carry, the crossover slot.
CFilterObj cFilterFromSlot(uint32_t ulType, int32_t lGain, uint32_t ulFrequency, uint32_t ulQ, uint8_t ucBypass = 0,
                           uint8_t ucLockByte = 0, EFilterSlot eSlot = EFilterSlot::EQ_BAND)
{
    // EQ_BAND doubles as the request to derive the slot from the type. A caller can force
    // HIGH_PASS on type 6, but EQ_BAND with type 108 still builds a high-pass filter.
    CFilterObj cFilter(eSlot == EFilterSlot::EQ_BAND ? eSlotFor(ulType) : eSlot);
    // Three 32-bit values, then type, bypass, lock byte and a pad make 16 bytes. A type of 128 or
    // more goes in as 0 and is set by the crossover block below.
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(ulFrequency)
                                             .cAddInt32(lGain)
                                             .cAddInt32(ulQ)
                                             .cAddByte(ulType < 128 ? ulType : 0)
                                             .cAddByte(ucBypass)
                                             .cAddByte(ucLockByte)
                                             .cAddByte(0);
    EXPECT_EQ(cFilter.ulReadBlock(vecSlot.data(), 16), 16u);
    if (ulType >= 128)
    {
        // The 8-byte crossover block has no room for gain or Q, so those two keep what the EQ slot
        // gave them. The first read is therefore needed for types above 127 as well.
        const std::vector<uint8_t> vecXover =
            CByteBuilder().cAddInt32(ulFrequency).cAddByte(ulType).cAddByte(ucBypass).cAddByte(ucLockByte).cAddByte(0);
        EXPECT_EQ(cFilter.ulReadXoverBlock(vecXover.data(), 8), 8u);
    }
    return cFilter;
}

} // namespace

// With the second argument true, the bypass edit and the gain edit both return a record of gain,
// frequency, Q, type, index, bypass and lock byte, in that order. With false, the gain edit stores
// its value and returns null.
TEST(CFilterObj, EveryEditSendsRecordZeroWithTheWholeFilterAndTheIndex)
{
    struct Case
    {
        uint32_t ulFrequency;
        uint32_t ulSentFrequency;
    };
    // Type 108 starts at 1000, and at or below that the record carries 0 instead: 900 and 1000 are
    // sent as 0, 1001 as itself. A stored 900 is possible because the slot read does not hold it.
    for (const Case& cCase : {Case{900, 0}, Case{1000, 0}, Case{1001, 1001}, Case{2000000, 2000000}})
    {
        // Bypass starts at 1 and is edited to 0, so the 0 in the payload shows that the record is
        // built after the edit is stored.
        CFilterObj cFilter = cFilterFromSlot(108, 0, cCase.ulFrequency, 100, 1, 0x02);
        vExpectRecord(cFilter.pcSetParameter(cEdit(5, 0, 0, 6), true),
                      {.ulMessageID = 0,
                       .vecPayload = CByteBuilder()
                                         .cAddInt32(0)
                                         .cAddInt32(cCase.ulSentFrequency)
                                         .cAddInt32(100)
                                         .cAddInt32(108)
                                         .cAddInt32(6)
                                         .cAddByte(0)
                                         .cAddByte(0x02)});
    }
    CFilterObj cFilter;
    // A gain edit takes its value from the third argument of cEdit, where the other parameters use
    // the second. The rest of the payload is the default state: frequency 100000, Q 300, type 0.
    vExpectRecord(cFilter.pcSetParameter(cEdit(1, 0, -450, 2), true), {.ulMessageID = 0,
                                                                       .vecPayload = CByteBuilder()
                                                                                         .cAddInt32(-450)
                                                                                         .cAddInt32(100000)
                                                                                         .cAddInt32(300)
                                                                                         .cAddInt32(0)
                                                                                         .cAddInt32(2)
                                                                                         .cAddByte(0)
                                                                                         .cAddByte(0)});
    EXPECT_EQ(cFilter.pcSetParameter(cEdit(1, 0, -300), false), nullptr);
    // Parameter -1 yields a message even though the flag is false, and the gain of -300 set just
    // before must survive it.
    vExpectWholeBlockRequest(cFilter.pcSetParameter(cEdit(-1, 5, 5), false));
    EXPECT_EQ(lAskedValue(cFilter, 1), -300);
}

TEST(CFilterObj, GainIsHeldToTheTypesRange)
{
    struct Case
    {
        uint32_t ulType;
        int32_t lSent;
        int32_t lStored;
    };
    // Type 0 reaches down to -3000, while the other types here, unknown 77 included, stop at
    // -1500. So -2500 stays as it is for type 0 but becomes -1500 for type 3.
    const std::vector<Case> vecCases = {
        {0, -3001, -3000}, {0, -3000, -3000}, {0, 1501, 1500},   {0, -2500, -2500}, {1, -1501, -1500},
        {1, 1600, 1500},   {2, -2000, -1500}, {3, -2500, -1500}, {108, 2000, 1500}, {77, -9000, -1500},
    };
    for (const Case& cCase : vecCases)
    {
        CFilterObj cFilter = cFilterFromSlot(cCase.ulType, 0, 100000, 100);
        cFilter.pcSetParameter(cEdit(1, 0, cCase.lSent), false);
        EXPECT_EQ(lAskedValue(cFilter, 1), cCase.lStored) << "type " << cCase.ulType << " gain " << cCase.lSent;
    }
}

TEST(CFilterObj, FrequencyFollowsTheLimitsEntryThenTheTypeRuleThenTheTypesRange)
{
    const FilterLimitsEntry cEntry{1500, 1800000, 0};
    struct Case
    {
        uint32_t ulType;
        bool bEntry;
        uint32_t ulSent;
        uint32_t ulStored;
    };
    // An entry narrows the type's limits and does not replace them. Type 108 with the entry turns
    // 500 into 1500 instead of 1000. Type 0 still ends at 2000, since the entry's 1500 lies below
    // its own minimum. For type 1, 1700000 passes the entry's 1800000 and is then capped at
    // 1200000.
    const std::vector<Case> vecCases = {
        {0, false, 1999, 2000},      {0, false, 3000000, 2000000},   {1, false, 1200001, 1200000},
        {1, false, 500, 2000},       {2, false, 5000, 10000},        {2, false, 2500000, 2000000},
        {108, false, 500, 1000},     {208, false, 3000000, 2000000}, {50, false, 100, 2000},
        {108, true, 500, 1500},      {108, true, 1800001, 1800000},  {0, true, 100, 2000},
        {1, true, 1700000, 1200000},
    };
    for (const Case& cCase : vecCases)
    {
        CFilterObj cFilter = cFilterFromSlot(cCase.ulType, 0, 100000, 100);
        if (cCase.bEntry)
            cFilter.vSetLockInfo(&cEntry);
        cFilter.pcSetParameter(cEdit(2, static_cast<int32_t>(cCase.ulSent)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 2)), cCase.ulStored)
            << "type " << cCase.ulType << " entry " << cCase.bEntry << " frequency " << cCase.ulSent;
    }
}

TEST(CFilterObj, QIsHeldToTheTypesRangeAtBothEnds)
{
    struct Case
    {
        uint32_t ulType;
        uint32_t ulSent;
        uint32_t ulStored;
    };
    // The scale of Q depends on the type: 40 to 12800 for type 0, 25 to 200 for types 1 and 2, 1
    // to 179 for type 6. A stored 300 is thus fine for type 4 but too high for type 2. Unknown
    // type 99 gets the minimum of 40.
    const std::vector<Case> vecCases = {
        {0, 39, 40},   {0, 12801, 12800},  {1, 24, 25},   {2, 201, 200},       {3, 24, 25},
        {4, 301, 300}, {4, 300, 300},      {6, 0, 1},     {6, 180, 179},       {6, 90, 90},
        {5, 20, 40},   {11, 20000, 12800}, {108, 10, 40}, {211, 99999, 12800}, {99, 0, 40},
    };
    for (const Case& cCase : vecCases)
    {
        CFilterObj cFilter = cFilterFromSlot(cCase.ulType, 0, 100000, 100);
        cFilter.pcSetParameter(cEdit(3, static_cast<int32_t>(cCase.ulSent)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 3)), cCase.ulStored)
            << "type " << cCase.ulType << " Q " << cCase.ulSent;
    }
}

TEST(CFilterObj, TypeChangesResetQFrequencyAndGainAndRefreshThePanels)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulOldType;
        int32_t lGain;
        uint32_t ulFrequency;
        uint32_t ulQ;
        uint32_t ulNewType;
        int32_t lGainAfter;
        uint32_t ulFrequencyAfter;
        uint32_t ulQAfter;
        EFilterSlot eSlot = EFilterSlot::EQ_BAND;
    };
    // Q goes to a starting value that depends on the new type, 70, 90 or 300 here, gain is held to
    // the new range, and frequency moves only if the new type does not allow it. From type 5 to 7
    // Q 500 is kept. Setting type 1 again resets nothing, but still holds Q 500 to 200 and gain
    // -2000 to -1500.
    const std::vector<Case> vecCases = {
        {"bell to shelf-pass 3", 0, -2500, 100000, 500, 3, -1500, 100000, 70},
        {"bell to type 1 caps", 0, 800, 1500000, 500, 1, 800, 1200000, 70},
        {"bell to type 2 raises", 0, 800, 5000, 500, 2, 800, 10000, 70},
        {"bell to type 4", 0, 0, 5000, 500, 4, 0, 5000, 70},
        {"bell to type 6", 0, 0, 5000, 500, 6, 0, 5000, 90},
        {"type 6 back to bell", 6, 0, 5000, 90, 0, 0, 5000, 300},
        {"type 6 to high-pass", 6, 0, 5000, 90, 100, 0, 5000, 300, EFilterSlot::HIGH_PASS},
        {"type 5 to type 7 keeps Q", 5, 0, 5000, 500, 7, 0, 5000, 500},
        {"unchanged type still holds the gain and Q", 1, -2000, 5000, 500, 1, -1500, 5000, 200},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // The recorder is created before the filter, so the exact comparison below also shows that
        // reading the slot sends no refresh.
        CRefreshRecorder cRecorder;
        CFilterObj cFilter =
            cFilterFromSlot(cCase.ulOldType, cCase.lGain, cCase.ulFrequency, cCase.ulQ, 0, 0, cCase.eSlot);
        cFilter.pcSetParameter(cEdit(4, static_cast<int32_t>(cCase.ulNewType)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 4)), cCase.ulNewType);
        EXPECT_EQ(lAskedValue(cFilter, 1), cCase.lGainAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 2)), cCase.ulFrequencyAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 3)), cCase.ulQAfter);

        // Gain and Q are expected in every row, even if unchanged, and in that order. Frequency
        // comes last and only if it moved, so type 5 to 7 expects just gain 0 and Q 500.
        std::vector<CRefreshRecorder::Seen> vecExpected = {{1, 1, cCase.lGainAfter},
                                                           {3, 3, static_cast<int32_t>(cCase.ulQAfter)}};
        if (cCase.ulFrequencyAfter != cCase.ulFrequency)
            vecExpected.push_back({2, 2, static_cast<int32_t>(cCase.ulFrequencyAfter)});
        EXPECT_EQ(cRecorder.vecSeen(), vecExpected);
    }
}

TEST(CFilterObj, RefreshesCarryTheChangesBinding)
{
    CRefreshRecorder cRecorder;
    CFilterObj cFilter;
    // Index 5 and sub-index 1 are not zero, so a refresh that failed to carry them would be
    // noticed. Going from the default type 0 to 3 leaves frequency 100000 alone, hence two
    // refreshes, gain first.
    cFilter.pcSetParameter(cEdit(4, 3, 0, 5, 1), false);
    ASSERT_EQ(cRecorder.m_vecRefreshes.size(), 2u);
    const CControlMessage& cGain = cRecorder.m_vecRefreshes[0];
    EXPECT_EQ(cGain.m_lTarget, TEST_TARGET);
    EXPECT_EQ(cGain.m_lChannel, TEST_CHANNEL);
    EXPECT_EQ(cGain.m_lObject, TEST_OBJECT);
    EXPECT_EQ(cGain.m_lIndex, 5);
    EXPECT_EQ(cGain.m_lSubIndex, 1);
}

TEST(CFilterObj, BypassAndLockByteAreStoredAsBytes)
{
    CFilterObj cFilter;
    // Only the low byte counts: 0x101 is stored as 1, and 0x290 as 0x90.
    cFilter.pcSetParameter(cEdit(5, 0x101), false);
    cFilter.pcSetParameter(cEdit(6, 0x290), false);
    EXPECT_EQ(lAskedValue(cFilter, 5), 1);
    EXPECT_EQ(vecWriteSlot(cFilter, 16), CByteBuilder()
                                             .cAddInt32(100000)
                                             .cAddInt32(0)
                                             .cAddInt32(300)
                                             .cAddByte(0)
                                             .cAddByte(1)
                                             .cAddByte(0x90)
                                             .cAddByte(0xEE)
                                             .vecGetBytes());
    // The lock byte can be edited as parameter 6, but asking for it gives an empty answer, so its
    // value is checked through the written slot.
    EXPECT_TRUE(bIsEmptyAnswer(cFilter.cGetParameter(cAsk(6))));
    // A bypass byte other than 0 or 1 is held to 1.
    cFilter.pcSetParameter(cEdit(5, 2), false);
    EXPECT_EQ(vecWriteSlot(cFilter, 16)[13], 1);
    EXPECT_TRUE(cFilter.bIsValid());
}

TEST(CFilterObj, EqualiserLockTestsReadTheLockByteAndTheType)
{
    struct Case
    {
        uint32_t ulType;
        uint8_t ucLockByte;
        int32_t lParameter;
        bool bEnabled;
        bool bLocked;
        bool bReadOnly;
    };
    // In the lock byte 0x01 locks gain, 0x02 frequency, 0x04 Q, 0x08 type and 0x10 bypass, while
    // 0x80 locks gain and bypass alike. With no bit set, type 3 still has its gain locked and type
    // 11 its Q, but neither is then read-only. Parameter 99 stays enabled even under 0xFF, whereas
    // 0 and 6 are locked under 0x00.
    const std::vector<Case> vecCases = {
        {0, 0x00, 1, true, false, false},  {2, 0x00, 1, true, false, false},  {3, 0x00, 1, false, true, false},
        {0, 0x01, 1, false, true, true},   {0, 0x80, 1, false, true, true},   {0, 0x02, 1, true, false, false},
        {0, 0x02, 2, false, true, true},   {12, 0x00, 2, true, false, false}, {10, 0x00, 3, true, false, false},
        {11, 0x00, 3, false, true, false}, {0, 0x04, 3, false, true, true},   {0, 0x08, 4, false, true, true},
        {0, 0x10, 5, false, true, true},   {0, 0x80, 5, false, true, true},   {0, 0xFF, 99, true, false, false},
        {0, 0x00, 6, false, true, true},   {0, 0x00, 0, false, true, true},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.ulType << " lock 0x" << std::hex << int(cCase.ucLockByte)
                                        << std::dec << " parameter " << cCase.lParameter);
        // The entry has all lock bits set, so each row that expects an enabled parameter shows
        // that an EQ filter takes no notice of them.
        const FilterLimitsEntry cEntry{0, 0, 0xFFFFFFFF};
        CFilterObj cFilter = cFilterFromSlot(cCase.ulType, 0, 100000, 100, 0, cCase.ucLockByte);
        cFilter.vSetLockInfo(&cEntry);
        vExpectLockAnswers(cFilter, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bReadOnly);
    }
}

TEST(CFilterObj, CrossoverLockTestsReadTheEntryOrElseTheLockByte)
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
    // The entry has two bits for each of three parameters: one locks it, the other makes it
    // read-only without locking it. Frequency uses 0x10 and 0x02, type 0x20 and 0x04, bypass 0x40
    // and 0x08. Without an entry the lock byte's own layout applies, where 0x10 means bypass, not
    // frequency. Gain and Q are disabled here but neither locked nor read-only, and parameter 99
    // is locked only when there is an entry.
    const std::vector<Case> vecCases = {
        {108, true, 0x00000000, 2, true, false, false},  {108, true, 0x00000010, 2, false, true, true},
        {108, true, 0x00000002, 2, false, false, true},  {108, true, 0x00000020, 4, false, true, true},
        {108, true, 0x00000004, 4, false, false, true},  {208, true, 0x00000040, 5, false, true, true},
        {208, true, 0x00000008, 5, false, false, true},  {208, true, 0x80000000, 5, false, true, true},
        {208, true, 0x00000040, 2, true, false, false},  {100, true, 0x00000000, 99, true, true, true},
        {100, true, 0x00000000, 1, false, false, false}, {100, true, 0x00000000, 3, false, false, false},
        {111, false, 0x02, 2, false, true, true},        {111, false, 0x08, 4, false, true, true},
        {200, false, 0x10, 5, false, true, true},        {200, false, 0x80, 2, false, true, true},
        {200, false, 0x01, 2, true, false, false},       {211, false, 0x00, 99, true, false, false},
        {211, false, 0xFF, 3, false, false, false},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.ulType << " entry " << cCase.bEntry << " lock 0x"
                                        << std::hex << cCase.ulLock << std::dec << " parameter " << cCase.lParameter);
        const FilterLimitsEntry cEntry{1000, 2000000, cCase.ulLock};
        // With an entry the lock byte is 0, so a locked answer cannot come from it. Without one,
        // the same column supplies the lock byte.
        CFilterObj cFilter =
            cFilterFromSlot(cCase.ulType, 0, 100000, 100, 0, cCase.bEntry ? 0 : static_cast<uint8_t>(cCase.ulLock));
        if (cCase.bEntry)
            cFilter.vSetLockInfo(&cEntry);
        vExpectLockAnswers(cFilter, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bReadOnly);
    }
}

TEST(CFilterObj, EqualiserSlotPacksUnpacksAndWidensTheTypeWithItsSign)
{
    CFilterObj cFilter = cFilterFromSlot(3, -700, 250000, 70, 1, 0x04);
    const std::vector<uint8_t> vecSlot =
        CByteBuilder().cAddInt32(250000).cAddInt32(-700).cAddInt32(70).cAddByte(3).cAddByte(1).cAddByte(0x04).cAddByte(
            0xEE);
    EXPECT_EQ(vecWriteSlot(cFilter, 16), vecSlot);

    // 200 is 0xC8, which as a signed byte is -56 and widens to 0xFFFFFFC8. That is no known type,
    // so the filter is invalid, yet writing the low byte gives 200 back.
    const std::vector<uint8_t> vecLowPassInEqSlot =
        CByteBuilder().cAddInt32(100000).cAddInt32(0).cAddInt32(100).cAddByte(200).cAddByte(0).cAddByte(0).cAddByte(0);
    CFilterObj cLowPass;
    EXPECT_EQ(cLowPass.ulReadBlock(vecLowPassInEqSlot.data(), 16), 16u);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cLowPass, 4)), 0xFFFFFFC8u);
    EXPECT_FALSE(cLowPass.bIsValid());
    EXPECT_EQ(vecWriteSlot(cLowPass, 16)[12], 200);

    // One byte short of the 16 needed: both calls return 0, the buffer keeps its 0x5A and the
    // filter its earlier fields, with no partial transfer.
    std::vector<uint8_t> vecShort(15, 0x5A);
    EXPECT_EQ(cFilter.ulReadBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(cFilter.ulWriteBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(15, 0x5A));
    EXPECT_EQ(vecWriteSlot(cFilter, 16), vecSlot);
}

TEST(CFilterObj, CrossoverSlotPacksUnpacksWithAnUnsignedType)
{
    const std::vector<uint8_t> vecSlot =
        CByteBuilder().cAddInt32(2000000).cAddByte(208).cAddByte(1).cAddByte(0x90).cAddByte(0x77);
    CFilterObj cFilter;
    EXPECT_EQ(cFilter.ulReadXoverBlock(vecSlot.data(), 8), 8u);
    // The type byte is unsigned in this slot, so 208 stays 208 and does not turn into -48.
    EXPECT_EQ(lAskedValue(cFilter, 4), 208);
    EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 2)), 2000000u);
    EXPECT_TRUE(cFilter.bIsParameterLocked(cAsk(5)));
    // Filled with the last byte of vecSlot, because the write leaves the pad alone and the whole
    // buffer is compared.
    std::vector<uint8_t> vecOut(8, 0x77);
    EXPECT_EQ(cFilter.ulWriteXoverBlock(vecOut.data(), 8), 8u);
    EXPECT_EQ(vecOut, vecSlot);

    std::vector<uint8_t> vecShort(7, 0x11);
    EXPECT_EQ(cFilter.ulReadXoverBlock(vecShort.data(), 7), 0u);
    EXPECT_EQ(cFilter.ulWriteXoverBlock(vecShort.data(), 7), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(7, 0x11));
    EXPECT_EQ(lAskedValue(cFilter, 4), 208);
}

TEST(CFilterObj, ArchiveRecordRoundTrips)
{
    CFilterObj cFilter = cFilterFromSlot(1, -1200, 150000, 70, 1, 0x81);
    // Unlike the slots, the record puts gain before frequency, and it stores the type in 32 bits,
    // so one form serves all types. Five 32-bit values and two bytes make 22 bytes, without a pad.
    const std::vector<uint8_t> vecRecord =
        CByteBuilder().cAddInt32(1).cAddInt32(-1200).cAddInt32(150000).cAddInt32(70).cAddInt32(1).cAddByte(1).cAddByte(
            0x81);
    EXPECT_EQ(vecStore(cFilter), vecRecord);
    CFilterObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
}

// A load pulls Q into the type's range, then raises type 2's frequency, caps type 1's and holds any other type's; a
// known type of another kind of slot takes the slot's default, as on every path. An unknown type and the gain stay.
TEST(CFilterObj, LoadingPullsQAndFrequencyIntoTheTypesRangeAndAKnownTypeIntoItsSlotButNotTheGain)
{
    struct Case
    {
        uint32_t ulType;
        int32_t lGain;
        uint32_t ulFrequency;
        uint32_t ulQ;
        uint32_t ulFrequencyAfter;
        uint32_t ulQAfter;
        EFilterSlot eSlot;
        uint32_t ulTypeAfter;
        // The gain is held only where the slot changed the type.
        int32_t lGainAfter;
    };
    using enum EFilterSlot;
    // The type is settled before the ranges: 108 loaded into an EQ band becomes 0, and 500 then
    // rises to type 0's minimum of 2000, not to 1000. In a high-pass filter type 0 becomes 108,
    // and gain -2500 is held to -1500. Types 1 and 2 have their frequency corrected at one end
    // only, so type 1 keeps 500 and type 2 keeps 3000000.
    const std::vector<Case> vecCases = {
        {2, -5000, 5000, 10, 10000, 25, EQ_BAND, 2, -5000},
        {2, 0, 3000000, 300, 3000000, 200, EQ_BAND, 2, 0},
        {1, 0, 1500000, 70, 1200000, 70, EQ_BAND, 1, 0},
        {1, 0, 500, 70, 500, 70, EQ_BAND, 1, 0},
        {108, 0, 500, 30, 1000, 40, HIGH_PASS, 108, 0},
        {208, 0, 2500000, 20000, 2000000, 12800, LOW_PASS, 208, 0},
        {0, 0, 1500, 13000, 2000, 12800, EQ_BAND, 0, 0},
        {0, 0, 2500000, 39, 2000000, 40, EQ_BAND, 0, 0},
        {6, 0, 100000, 0, 100000, 1, EQ_BAND, 6, 0},
        {77, -2500, 100, 1, 2000, 40, EQ_BAND, 77, -2500},
        {250, -2500, 100, 1, 2000, 40, HIGH_PASS, 250, -2500},
        {108, -2500, 500, 300, 2000, 300, EQ_BAND, 0, -2500},
        {0, -2500, 500, 300, 1000, 300, HIGH_PASS, 108, -1500},
        {104, 0, 500, 300, 1000, 300, LOW_PASS, 208, 0},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.ulType << " frequency " << cCase.ulFrequency << " slot "
                                        << static_cast<int>(cCase.eSlot));
        // Built directly, since cFilterFromSlot would replace EQ_BAND by HIGH_PASS for type 108
        // and so remove the mismatch under test.
        CFilterObj cFilter(cCase.eSlot);
        EXPECT_TRUE(bLoad(cFilter, CByteBuilder()
                                       .cAddInt32(1)
                                       .cAddInt32(cCase.lGain)
                                       .cAddInt32(cCase.ulFrequency)
                                       .cAddInt32(cCase.ulQ)
                                       .cAddInt32(cCase.ulType)
                                       .cAddByte(0)
                                       .cAddByte(0)));
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 4)), cCase.ulTypeAfter);
        EXPECT_EQ(lAskedValue(cFilter, 1), cCase.lGainAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 2)), cCase.ulFrequencyAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cFilter, 3)), cCase.ulQAfter);
    }
}

TEST(CFilterObj, RefusedRecordsLeaveTheFilterYetItsRangesAreStillCorrected)
{
    CFilterObj cFilter = cFilterFromSlot(2, 100, 5000, 300, 0, 0x01);
    // A leading 2 instead of 1 is refused without an error: the load returns true and none of the
    // sevens arrive, but the 5000 and 300 already in the filter are still pulled to 10000 and 200.
    EXPECT_TRUE(
        bLoad(cFilter,
              CByteBuilder().cAddInt32(2).cAddInt32(7).cAddInt32(7).cAddInt32(7).cAddInt32(7).cAddByte(7).cAddByte(7)));
    EXPECT_EQ(vecStore(cFilter), CByteBuilder()
                                     .cAddInt32(1)
                                     .cAddInt32(100)
                                     .cAddInt32(10000)
                                     .cAddInt32(200)
                                     .cAddInt32(2)
                                     .cAddByte(0)
                                     .cAddByte(0x01)
                                     .vecGetBytes());

    const std::vector<uint8_t> vecBefore = vecStore(cFilter);
    // This record stops after the bypass byte, at 21 of 22 bytes, and the load returns false. None
    // of the fields read up to there may reach the filter.
    EXPECT_FALSE(
        bLoad(cFilter, CByteBuilder().cAddInt32(1).cAddInt32(7).cAddInt32(7).cAddInt32(7).cAddInt32(7).cAddByte(7)));
    EXPECT_EQ(vecStore(cFilter), vecBefore);
}

TEST(CFilterObj, ValidityFollowsTheTypeTable)
{
    struct Case
    {
        uint32_t ulType;
        int32_t lGain;
        uint32_t ulFrequency;
        uint32_t ulQ;
        uint8_t ucBypass;
        bool bValid;
    };
    // Many rows sit on a limit or one step past it: type 0 accepts gain -3000 but not -3001, type
    // 2 frequency 10000 but not 9999, type 6 Q 179 but not 180. Types 13 and 212 fail whatever
    // their values, and a bypass of 2 is enough to fail type 0.
    const std::vector<Case> vecCases = {
        {0, -3000, 2000, 40, 0, true},       {0, -3001, 2000, 40, 0, false},  {0, 1500, 2000000, 12800, 1, true},
        {0, 1501, 2000000, 12800, 1, false}, {0, 0, 1999, 300, 0, false},     {0, 0, 2000001, 300, 0, false},
        {0, 0, 100000, 39, 0, false},        {0, 0, 100000, 12801, 0, false}, {1, -1500, 1200000, 25, 0, true},
        {1, -1501, 100000, 70, 0, false},    {1, 0, 1200001, 70, 0, false},   {1, 0, 100000, 201, 0, false},
        {2, 0, 10000, 200, 0, true},         {2, 0, 9999, 200, 0, false},     {3, 0, 100000, 300, 0, true},
        {4, 0, 100000, 301, 0, false},       {6, 0, 100000, 179, 0, true},    {6, 0, 100000, 180, 0, false},
        {6, 0, 100000, 0, 0, false},         {12, 0, 100000, 40, 0, true},    {13, 0, 100000, 300, 0, false},
        {100, 0, 1000, 100, 0, true},        {111, 0, 999, 100, 0, false},    {200, 0, 2000000, 100, 1, true},
        {212, 0, 100000, 100, 0, false},     {0, 0, 100000, 300, 2, false},
    };
    for (const Case& cCase : vecCases)
    {
        const CFilterObj cFilter =
            cFilterFromSlot(cCase.ulType, cCase.lGain, cCase.ulFrequency, cCase.ulQ, cCase.ucBypass);
        EXPECT_EQ(cFilter.bIsValid(), cCase.bValid) << "type " << cCase.ulType << " gain " << cCase.lGain
                                                    << " frequency " << cCase.ulFrequency << " Q " << cCase.ulQ;
    }
}

TEST(CFilterObj, DefaultsAndCrossoverDefaults)
{
    CFilterObj cFilter = cFilterFromSlot(3, -700, 250000, 70, 1, 0x04);
    // The frequency is taken as given, and the other fields, which all start away from their
    // defaults, go back to gain 0, Q 300, type 0, bypass 0 and lock byte 0.
    cFilter.vSetDefaultsAtFrequency(6350);
    EXPECT_EQ(vecWriteSlot(cFilter, 16), CByteBuilder()
                                             .cAddInt32(6350)
                                             .cAddInt32(0)
                                             .cAddInt32(300)
                                             .cAddByte(0)
                                             .cAddByte(0)
                                             .cAddByte(0)
                                             .cAddByte(0xEE)
                                             .vecGetBytes());

    // The high-pass defaults take the lowest crossover frequency, 1000, with bypass 0; the
    // low-pass defaults further down take the highest, 2000000, with bypass 1.
    cFilter.vSetHighPassDefaults();
    EXPECT_TRUE(cFilter.bIsHighPassType());
    std::vector<uint8_t> vecOut(8, 0xEE);
    cFilter.ulWriteXoverBlock(vecOut.data(), 8);
    EXPECT_EQ(vecOut,
              CByteBuilder().cAddInt32(1000).cAddByte(108).cAddByte(0).cAddByte(0).cAddByte(0xEE).vecGetBytes());
    // The crossover slot does not carry Q, so it is asked for separately; it has gone from 300 to
    // 100.
    EXPECT_EQ(lAskedValue(cFilter, 3), 100);

    cFilter.vSetLowPassDefaults();
    EXPECT_TRUE(cFilter.bIsLowPassType());
    cFilter.ulWriteXoverBlock(vecOut.data(), 8);
    EXPECT_EQ(vecOut,
              CByteBuilder().cAddInt32(2000000).cAddByte(208).cAddByte(1).cAddByte(0).cAddByte(0xEE).vecGetBytes());
    EXPECT_TRUE(cFilter.bIsValid());
}

TEST(CFilterObj, TypePredicates)
{
    struct Case
    {
        uint32_t ulType;
        bool bBellOrShelf;
        bool bWithQ;
        bool bEq;
        bool bHighPass;
        bool bLowPass;
    };
    // The groups overlap, and the rows sit near their edges: type 2 is a bell or shelf with Q,
    // type 3 only has Q, type 11 is an EQ type without Q, and 13 belongs to no group. High-pass
    // ends at 111.
    for (const Case& cCase : {Case{2, true, true, true, false, false}, Case{3, false, true, true, false, false},
                              Case{11, false, false, true, false, false}, Case{13, false, false, false, false, false},
                              Case{111, false, false, false, true, false}, Case{112, false, false, false, false, false},
                              Case{200, false, false, false, false, true}})
    {
        const CFilterObj cFilter = cFilterFromSlot(cCase.ulType, 0, 100000, 100);
        EXPECT_EQ(cFilter.bIsBellOrShelfType(), cCase.bBellOrShelf) << cCase.ulType;
        EXPECT_EQ(cFilter.bIsTypeWithQ(), cCase.bWithQ) << cCase.ulType;
        EXPECT_EQ(cFilter.bIsEqType(), cCase.bEq) << cCase.ulType;
        EXPECT_EQ(cFilter.bIsHighPassType(), cCase.bHighPass) << cCase.ulType;
        EXPECT_EQ(cFilter.bIsLowPassType(), cCase.bLowPass) << cCase.ulType;
    }
}

TEST(CFilterObj, CopiesKeepTheirOwnLimitsEntry)
{
    const FilterLimitsEntry cNarrow{5000, 6000, 0};
    CFilterObj cSource = cFilterFromSlot(108, 0, 5500, 100);
    cSource.vSetLockInfo(&cNarrow);
    CFilterObj cCopy(cSource);
    // The source's entry would hold 900000 to 6000. The copy accepts it because copying leaves the
    // entry behind, and the range of type 108 allows it.
    cCopy.pcSetParameter(cEdit(2, 900000), false);
    EXPECT_EQ(lAskedValue(cCopy, 2), 900000);

    const FilterLimitsEntry cLocked{1000, 2000000, 0x10};
    CFilterObj cAssigned;
    cAssigned.vSetLockInfo(&cLocked);
    // Assignment brings over the fields, here frequency 5500, but the target keeps its own entry:
    // bit 0x10 still locks frequency, while the source's entry has no lock bits.
    cAssigned = cSource;
    EXPECT_EQ(lAskedValue(cAssigned, 2), 5500);
    EXPECT_TRUE(cAssigned.bIsParameterLocked(cAsk(2)));
}
