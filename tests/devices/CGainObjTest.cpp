/*
 * Checks a gain block with three levels, three switches and a lock byte, in its two known layouts:
 * format 1 with a 16-byte slot and format 2 with an 8-byte slot that keeps only the first level
 * and the switches. Edits go in through pcSetParameter, and the results are read back from the
 * returned record, cGetParameter, the written slot or the archive record. A GainLimitsEntry bound
 * with vSetLockInfo supplies both the level limits and the lock word; without one the block falls
 * back on its own range and lock byte. cPreparedGain gives the tests a block whose fields all
 * differ from zero.
 */
#include "devices/CGainObj.h"

#include "ProcObjTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
struct GainRecordCase
{
    const char* pchName;
    uint32_t ulFormat;
    CControlMessage cChange;
    ExpectedRecord cExpected;
};

// A gain at -600 with polarity set, lock byte 0x01, second level -250 and third level 700 before each edit.
CGainObj cPreparedGain(uint32_t ulFormat)
{
    CGainObj cGain(ulFormat);
    // Levels travel in the third argument of cEdit and switches and the lock byte in the second.
    // Lock byte 0x01 marks parameter 0 as locked, but that only changes the lock answers: the
    // level edits in the cases below still take effect.
    cGain.pcSetParameter(cEdit(0, 0, -600), false);
    cGain.pcSetParameter(cEdit(2, 1), false);
    cGain.pcSetParameter(cEdit(6, 0x01), false);
    cGain.pcSetParameter(cEdit(4, 0, -250), false);
    cGain.pcSetParameter(cEdit(5, 0, 700), false);
    return cGain;
}
} // namespace

TEST(CGainObj, EachEditBuildsTheRecordOfItsBlockFormat)
{
    // A format 1 record carries level, switch byte, lock byte, second and third level, which is
    // not the order of the slot, where the three levels come first. Format 2 carries level and
    // switch byte only. The message number is the edited parameter. If the index or the sub-index
    // is not zero, both words go in front, so sub-index 2 alone gives 0, 2. In the switch byte
    // mute is 0x01 and polarity 0x02: muting the prepared block turns 0x02 into 0x03.
    const std::vector<GainRecordCase> vecCases = {
        {"format 1 mute",
         1,
         cEdit(1, 1),
         {.ulMessageID = 1,
          .vecPayload = CByteBuilder().cAddInt32(-600).cAddByte(0x03).cAddByte(0x01).cAddInt32(-250).cAddInt32(700)}},
        {"format 1 level with index 3",
         1,
         cEdit(0, 0, -450, 3),
         {.ulMessageID = 0,
          .vecPayload = CByteBuilder()
                            .cAddInt32(3)
                            .cAddInt32(0)
                            .cAddInt32(-450)
                            .cAddByte(0x02)
                            .cAddByte(0x01)
                            .cAddInt32(-250)
                            .cAddInt32(700)}},
        {"format 1 with sub-index only",
         1,
         cEdit(4, 0, 100, 0, 2),
         {.ulMessageID = 4,
          .vecPayload = CByteBuilder()
                            .cAddInt32(0)
                            .cAddInt32(2)
                            .cAddInt32(-600)
                            .cAddByte(0x02)
                            .cAddByte(0x01)
                            .cAddInt32(100)
                            .cAddInt32(700)}},
        {"format 2 polarity off",
         2,
         cEdit(2, 0),
         {.ulMessageID = 2, .vecPayload = CByteBuilder().cAddInt32(-600).cAddByte(0x00)}},
        {"format 2 with index",
         2,
         cEdit(0, 0, 120, 5, 1),
         {.ulMessageID = 0, .vecPayload = CByteBuilder().cAddInt32(5).cAddInt32(1).cAddInt32(120).cAddByte(0x02)}},
    };
    for (const GainRecordCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CGainObj cGain = cPreparedGain(cCase.ulFormat);
        vExpectRecord(cGain.pcSetParameter(cCase.cChange, true), cCase.cExpected);
    }
}

TEST(CGainObj, ShortFormatOnTheNoChannelRecordWaitsLonger)
{
    CGainObj cGain = cPreparedGain(2);
    CControlMessage cChange = cEdit(1, 1, 0, 4);
    // On channel -2 the index pair is left out although the edit has index 4, so the payload is
    // just the five bytes of level and switches, and the timeout becomes 100.
    cChange.m_lChannel = -2;
    vExpectRecord(cGain.pcSetParameter(cChange, true), {.lChannel = -2,
                                                        .ulMessageID = 1,
                                                        .vecPayload = CByteBuilder().cAddInt32(-600).cAddByte(0x03),
                                                        .ulTimeout = 100});
}

TEST(CGainObj, UnknownFormatStoresButSendsNothingAndHasNoSlot)
{
    CGainObj cGain(3);
    EXPECT_EQ(cGain.pcSetParameter(cEdit(0, 0, 300), true), nullptr);
    EXPECT_EQ(cGain.cGetParameter(cAsk(0)).m_lValue2, 300);
    // The buffer has the full 16 bytes, so the zeros returned below are due to the format and not
    // to a lack of room.
    uint8_t aucSlot[16] = {};
    EXPECT_EQ(cGain.ulWriteBlock(aucSlot, sizeof(aucSlot)), 0u);
    EXPECT_EQ(cGain.ulReadBlock(aucSlot, sizeof(aucSlot)), 0u);
}

TEST(CGainObj, WithoutSendingNothingIsBuilt)
{
    CGainObj cGain;
    EXPECT_EQ(cGain.pcSetParameter(cEdit(0, 0, -100), false), nullptr);
    EXPECT_EQ(cGain.cGetParameter(cAsk(0)).m_lValue2, -100);
}

TEST(CGainObj, WholeBlockRequestChangesNothingEvenWithoutSending)
{
    CGainObj cGain = cPreparedGain(1);
    const std::vector<uint8_t> vecBefore = vecWriteSlot(cGain, 16);
    // The two 55s must leave no trace; the slot is compared with its earlier copy after both
    // requests.
    vExpectWholeBlockRequest(cGain.pcSetParameter(cEdit(-1, 55, 55), false));
    vExpectWholeBlockRequest(cGain.pcSetParameter(cEdit(-1, 55, 55), true));
    EXPECT_EQ(vecWriteSlot(cGain, 16), vecBefore);
}

TEST(CGainObj, LevelIsHeldToItsLimitsEntryAtBothEnds)
{
    const GainLimitsEntry cEntry{-3000, 1500, 0};
    struct Case
    {
        int32_t lSent;
        int32_t lStored;
    };
    // Both limits belong to the range: 1500 and -3000 pass unchanged, 2000 drops to 1500 and -3001
    // rises to -3000. The record is compared as well, because the device has to receive the held
    // level and not the one that was sent.
    for (const Case& cCase : {Case{2000, 1500}, Case{1500, 1500}, Case{-3000, -3000}, Case{-3001, -3000},
                              Case{-12000, -3000}, Case{250, 250}})
    {
        CGainObj cGain;
        cGain.vSetLockInfo(&cEntry);
        vExpectRecord(
            cGain.pcSetParameter(cEdit(0, 0, cCase.lSent), true),
            {.ulMessageID = 0,
             .vecPayload = CByteBuilder().cAddInt32(cCase.lStored).cAddByte(0).cAddByte(0).cAddInt32(0).cAddInt32(0)});
    }
    // Without an entry the level is held to the block's own range.
    CGainObj cUnbound;
    cUnbound.pcSetParameter(cEdit(0, 0, 2000), false);
    EXPECT_EQ(cUnbound.cGetParameter(cAsk(0)).m_lValue2, 1500);
    EXPECT_TRUE(cUnbound.bIsValid());
}

TEST(CGainObj, SwitchesSetOnOneAndClearOnAnythingElse)
{
    CGainObj cGain;
    for (int32_t lParameter : {1, 2, 3})
    {
        SCOPED_TRACE(lParameter);
        // Flags count as valid only below 4: the third switch is held off, as every edit holds the block.
        const int32_t lOn = lParameter == 3 ? 0 : 1;
        cGain.pcSetParameter(cEdit(lParameter, 1), false);
        EXPECT_EQ(cGain.cGetParameter(cAsk(lParameter)).m_lValue, lOn);
        cGain.pcSetParameter(cEdit(lParameter, 2), false);
        EXPECT_EQ(cGain.cGetParameter(cAsk(lParameter)).m_lValue, 0);
        // Each switch is left on for the check after the loop. Byte 12 follows the three 4-byte
        // levels, and 0x01 plus 0x02 gives 0x03; trying the third switch must not disturb the
        // other two.
        cGain.pcSetParameter(cEdit(lParameter, 1), false);
    }
    EXPECT_EQ(vecWriteSlot(cGain, 16)[12], 0x03);
    EXPECT_TRUE(cGain.bIsValid());
}

TEST(CGainObj, AnswersCarryTheBindingKindAndValueWord)
{
    CGainObj cGain = cPreparedGain(1);
    CControlMessage cQuery = cAsk(0, 6);
    cQuery.m_lSubIndex = 2;
    // The answer is the query with only the kind and one value word filled in, so index 6 and
    // sub-index 2 come back unchanged. Levels have kind 1 and use m_lValue2, switches kind 4 and
    // m_lValue.
    CControlMessage cExpected = cQuery;
    cExpected.m_lValueKind = 1;
    cExpected.m_lValue2 = -600;
    EXPECT_EQ(vecWords(cGain.cGetParameter(cQuery)), vecWords(cExpected));

    EXPECT_EQ(cGain.cGetParameter(cAsk(2)).m_lValueKind, 4);
    EXPECT_EQ(cGain.cGetParameter(cAsk(2)).m_lValue, 1);
    EXPECT_EQ(cGain.cGetParameter(cAsk(4)).m_lValue2, -250);
    EXPECT_EQ(cGain.cGetParameter(cAsk(5)).m_lValue2, 700);
    // The lock byte can be set through parameter 6 but not asked for.
    EXPECT_TRUE(bIsEmptyAnswer(cGain.cGetParameter(cAsk(6))));
    EXPECT_TRUE(bIsEmptyAnswer(cGain.cGetParameter(cAsk(7))));
}

TEST(CGainObj, LockTestsReadTheLockWordOfTheEntryOrElseTheLockByte)
{
    struct Case
    {
        bool bEntry;
        uint32_t ulLock;
        int32_t lParameter;
        bool bEnabled;
        bool bLocked;
        bool bReadOnly;
    };
    // With an entry, parameter p from 0 to 2 is locked by 0x10 shifted left by p and made
    // read-only by 0x02 shifted left by p; 0x20 therefore locks parameter 1 and leaves 0 free.
    // Without an entry, the lock byte uses 0x01 shifted left by p, and 0x80 locks regardless of
    // the parameter's own bit. Parameters 3 and 4 stay free with all bits set. In each row locked
    // implies read-only, and enabled is the opposite of read-only.
    const std::vector<Case> vecCases = {
        {true, 0x00000000, 0, true, false, false}, {true, 0x00000010, 0, false, true, true},
        {true, 0x00000002, 0, false, false, true}, {true, 0x00000020, 0, true, false, false},
        {true, 0x00000020, 1, false, true, true},  {true, 0x00000004, 1, false, false, true},
        {true, 0x00000040, 2, false, true, true},  {true, 0x00000008, 2, false, false, true},
        {true, 0x80000000, 1, false, true, true},  {true, 0xFFFFFFFF, 3, true, false, false},
        {false, 0x01, 0, false, true, true},       {false, 0x01, 1, true, false, false},
        {false, 0x02, 1, false, true, true},       {false, 0x04, 2, false, true, true},
        {false, 0x80, 2, false, true, true},       {false, 0xFF, 4, true, false, false},
        {false, 0x10, 0, true, false, false},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(testing::Message() << "entry " << cCase.bEntry << " lock 0x" << std::hex << cCase.ulLock
                                        << " parameter " << cCase.lParameter);
        const GainLimitsEntry cEntry{-3000, 1500, cCase.ulLock};
        CGainObj cGain;
        if (cCase.bEntry)
            cGain.vSetLockInfo(&cEntry);
        else
            cGain.pcSetParameter(cEdit(6, static_cast<int32_t>(cCase.ulLock)), false);
        vExpectLockAnswers(cGain, cCase.lParameter, cCase.bEnabled, cCase.bLocked, cCase.bReadOnly);
    }
}

TEST(CGainObj, SlotsPackAndUnpackByteForByte)
{
    CGainObj cFull = cPreparedGain(1);
    // Three levels, switch byte and lock byte fill 14 of the 16 bytes; the last two keep the
    // buffer's 0xEE because the write does not touch them.
    const std::vector<uint8_t> vecFull =
        CByteBuilder().cAddInt32(-600).cAddInt32(-250).cAddInt32(700).cAddByte(0x02).cAddByte(0x01).cAddRepeated(2,
                                                                                                                 0xEE);
    EXPECT_EQ(vecWriteSlot(cFull, 16), vecFull);

    CGainObj cShort = cPreparedGain(2);
    const std::vector<uint8_t> vecShort = CByteBuilder().cAddInt32(-600).cAddByte(0x02).cAddRepeated(3, 0xEE);
    EXPECT_EQ(vecWriteSlot(cShort, 8), vecShort);

    // Switch byte 0x05 is outside the range that an edit would allow, yet it is read and written
    // back as it is. In lock byte 0x81 the bit of parameter 1 is clear, so the lock found on it
    // below comes from 0x80.
    const std::vector<uint8_t> vecDevice = CByteBuilder()
                                               .cAddInt32(-1200)
                                               .cAddInt32(300)
                                               .cAddInt32(-3000)
                                               .cAddByte(0x05)
                                               .cAddByte(0x81)
                                               .cAddByte(9)
                                               .cAddByte(9);
    CGainObj cRead;
    EXPECT_EQ(cRead.ulReadBlock(vecDevice.data(), static_cast<uint32_t>(vecDevice.size())), 16u);
    EXPECT_EQ(cRead.cGetParameter(cAsk(0)).m_lValue2, -1200);
    EXPECT_EQ(cRead.cGetParameter(cAsk(4)).m_lValue2, 300);
    EXPECT_EQ(cRead.cGetParameter(cAsk(5)).m_lValue2, -3000);
    EXPECT_TRUE(cRead.bIsParameterLocked(cAsk(1)));
    // The buffer is filled with 9 beforehand to match the two reserved bytes of vecDevice, which
    // the block does not keep.
    std::vector<uint8_t> vecBack = vecWriteSlot(cRead, 16, 9);
    EXPECT_EQ(vecBack, vecDevice);

    CGainObj cReadShort(2);
    EXPECT_EQ(cReadShort.ulReadBlock(vecShort.data(), 8), 8u);
    EXPECT_EQ(vecWriteSlot(cReadShort, 8), vecShort);
}

TEST(CGainObj, ShortBufferIsRefusedAndLeavesBlockAndBufferAsTheyWere)
{
    CGainObj cGain = cPreparedGain(1);
    const std::vector<uint8_t> vecBefore = vecWriteSlot(cGain, 16);
    // One byte less than the slot needs; the 0x55 fill would show even a partial write.
    std::vector<uint8_t> vecShort(15, 0x55);
    EXPECT_EQ(cGain.ulReadBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(cGain.ulWriteBlock(vecShort.data(), 15), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(15, 0x55));
    EXPECT_EQ(vecWriteSlot(cGain, 16), vecBefore);
    EXPECT_EQ(cGain.ulReadBlock(nullptr, 16), 0u);

    CGainObj cShort(2);
    EXPECT_EQ(cShort.ulReadBlock(vecShort.data(), 7), 0u);
}

TEST(CGainObj, ArchiveRecordIsVersionOneThenItsFields)
{
    CGainObj cGain = cPreparedGain(1);
    const std::vector<uint8_t> vecRecord =
        CByteBuilder().cAddInt32(1).cAddInt32(-600).cAddInt32(-250).cAddInt32(700).cAddByte(0x02).cAddByte(0x01);
    EXPECT_EQ(vecStore(cGain), vecRecord);

    CGainObj cLoaded;
    EXPECT_TRUE(bLoad(cLoaded, vecRecord));
    EXPECT_EQ(vecStore(cLoaded), vecRecord);
}

TEST(CGainObj, ArchiveRecordOfAnotherVersionOrCutShortLeavesTheBlock)
{
    CGainObj cGain = cPreparedGain(1);
    const std::vector<uint8_t> vecBefore = vecStore(cGain);
    // A foreign version is skipped and still reported as true, so true does not mean that values
    // were taken. In the second record only the final lock byte is missing, and none of the values
    // before it may reach the block: a load takes the whole record or nothing.
    EXPECT_TRUE(
        bLoad(cGain, CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddByte(1).cAddByte(1)));
    EXPECT_EQ(vecStore(cGain), vecBefore);
    EXPECT_FALSE(bLoad(cGain, CByteBuilder().cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddInt32(1).cAddByte(1)));
    EXPECT_EQ(vecStore(cGain), vecBefore);
}

TEST(CGainObj, ValidityBoundsEveryField)
{
    struct Case
    {
        int32_t lParameter;
        int32_t lValue2;
        bool bValid;
    };
    for (const Case& cCase : {Case{0, -10000, true}, Case{0, -10001, false}, Case{0, 1500, true}, Case{0, 1501, false},
                              Case{4, -3000, true}, Case{4, -3001, false}, Case{4, 1501, false}, Case{5, -3001, false},
                              Case{5, 1500, true}})
    {
        // A slot as a unit may report it: nothing holds it on the way in.
        std::vector<uint8_t> vecSlot(CGainObj::FULL_BLOCK_BYTES, 0);
        // Parameter 0 is word 0 of the slot, 4 is word 1 and 5 is word 2, so the second level
        // starts at byte 4 and the third at byte 8.
        const uint32_t ulWord = cCase.lParameter == 0 ? 0 : cCase.lParameter - 3;
        std::memcpy(vecSlot.data() + 4 * ulWord, &cCase.lValue2, 4);
        CGainObj cGain;
        ASSERT_EQ(cGain.ulReadBlock(vecSlot.data(), CGainObj::FULL_BLOCK_BYTES), CGainObj::FULL_BLOCK_BYTES);
        EXPECT_EQ(cGain.bIsValid(), cCase.bValid) << cCase.lParameter << " " << cCase.lValue2;
    }
    const std::vector<uint8_t> vecFourthSwitch =
        CByteBuilder().cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddByte(4).cAddByte(0).cAddRepeated(2, 0);
    CGainObj cFlags;
    ASSERT_EQ(cFlags.ulReadBlock(vecFourthSwitch.data(), 16), 16u);
    EXPECT_FALSE(cFlags.bIsValid());
}

TEST(CGainObj, CopiesTakeValuesButNeverTheLimitsEntry)
{
    const GainLimitsEntry cTight{-100, 100, 0};
    const GainLimitsEntry cWide{-3000, 1500, 0x10};
    CGainObj cSource = cPreparedGain(1);
    // Binding an entry does not correct a level already stored: -600 lies below the new limit of
    // -100 and is still what the assignment passes on.
    cSource.vSetLockInfo(&cTight);

    CGainObj cCopy(cSource);
    // The copy has no entry, so 1000 is accepted; the source's entry would have held it to 100.
    cCopy.pcSetParameter(cEdit(0, 0, 1000), false);
    EXPECT_EQ(cCopy.cGetParameter(cAsk(0)).m_lValue2, 1000);

    CGainObj cAssigned;
    cAssigned.vSetLockInfo(&cWide);
    // Assignment brings over the values but leaves the target bound to cWide, which shows in the
    // lock from 0x10 and in a level of 1000 getting past 100.
    cAssigned = cSource;
    EXPECT_EQ(cAssigned.cGetParameter(cAsk(0)).m_lValue2, -600);
    EXPECT_TRUE(cAssigned.bIsParameterLocked(cAsk(0)));
    cAssigned.pcSetParameter(cEdit(0, 0, 1000), false);
    EXPECT_EQ(cAssigned.cGetParameter(cAsk(0)).m_lValue2, 1000);
}

TEST(CGainObj, DefaultsClearValuesAndKeepTheFormat)
{
    CGainObj cGain = cPreparedGain(2);
    cGain.vSetDefaults();
    EXPECT_EQ(cGain.ulGetBlockFormat(), 2u);
    EXPECT_EQ(vecWriteSlot(cGain, 8), CByteBuilder().cAddInt32(0).cAddByte(0).cAddRepeated(3, 0xEE).vecGetBytes());
}
