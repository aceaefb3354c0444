/*
 * Drives a compressor through its byte layouts and parameter edits and compares the results with
 * bytes assembled by CByteBuilder. A 24-byte device slot goes in through ulReadBlock, edits go
 * through pcSetParameter, and the state comes back as single parameters, a rewritten slot, a
 * message record or an archive record. The level offset ties these together: the object and the
 * archive hold the threshold with the offset added, while the slot and the message record hold it
 * without. Tests that use an offset therefore apply it before they load anything.
 */
#include "devices/CCompressorObj.h"

#include "ProcObjTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A compressor with offset 300 whose device slot reads threshold -1300 (held as -1000), attack 20000,
// release 300000, ratio 4, knee 600 and flag byte 0x5A.
CCompressorObj cPreparedCompressor()
{
    CCompressorObj cCompressor;
    // The offset must be in place before the slot is read, because the read adds it: -1300 + 300 =
    // -1000.
    cCompressor.vApplyLevelOffset(300);
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(-1300)
                                             .cAddInt32(20000)
                                             .cAddInt32(300000)
                                             .cAddInt32(4)
                                             .cAddInt32(600)
                                             .cAddByte(0x5A)
                                             .cAddRepeated(3, 0);
    EXPECT_EQ(cCompressor.ulReadBlock(vecSlot.data(), 24), 24u);
    return cCompressor;
}

} // namespace

TEST(CCompressorObj, RecordCarriesTheThresholdWithoutTheOffsetAndRatioBeforeTheTimes)
{
    CCompressorObj cCompressor = cPreparedCompressor();
    EXPECT_EQ(lAskedValue(cCompressor, 0), -1000);
    // An edit of one parameter sends the whole block. The record has its own order, with the ratio
    // second, where the slot has it fourth, and it ends at the flag byte without the slot's 3
    // padding bytes.
    vExpectRecord(
        cCompressor.pcSetParameter(cEdit(4, 0, 700, 1), true),
        {.ulMessageID = 0,
         .vecPayload =
             CByteBuilder().cAddInt32(-1300).cAddInt32(4).cAddInt32(20000).cAddInt32(300000).cAddInt32(700).cAddByte(
                 0x5A)});
    // The edit gives the threshold as the object holds it, so -2000 goes out as -2000 - 300 =
    // -2300. The knee of 700 from the edit before is still there, as edits add up on the same
    // object.
    vExpectRecord(
        cCompressor.pcSetParameter(cEdit(0, 0, -2000), true),
        {.ulMessageID = 0,
         .vecPayload =
             CByteBuilder().cAddInt32(-2300).cAddInt32(4).cAddInt32(20000).cAddInt32(300000).cAddInt32(700).cAddByte(
                 0x5A)});
    // The ratio travels in the second argument of cEdit, as attack and release do below, while
    // threshold and knee use the third.
    vExpectRecord(
        cCompressor.pcSetParameter(cEdit(1, 8), true),
        {.ulMessageID = 0,
         .vecPayload =
             CByteBuilder().cAddInt32(-2300).cAddInt32(8).cAddInt32(20000).cAddInt32(300000).cAddInt32(700).cAddByte(
                 0x5A)});
    // With false as the second argument an edit returns no record. Parameter -1 is different: it
    // asks for the whole block and returns a request even then.
    EXPECT_EQ(cCompressor.pcSetParameter(cEdit(1, 2), false), nullptr);
    vExpectWholeBlockRequest(cCompressor.pcSetParameter(cEdit(-1), false));
}

TEST(CCompressorObj, AttackAndReleaseKeepEachOtherApart)
{
    struct Case
    {
        const char* pchName;
        uint32_t ulAttack;
        uint32_t ulRelease;
        int32_t lParameter;
        uint32_t ulSent;
        uint32_t ulAttackAfter;
        uint32_t ulReleaseAfter;
        // Holds the parameter, value kind and new value of the partner that the edit moved. The
        // edited parameter itself is not reported.
        std::vector<CRefreshRecorder::Seen> vecRefreshes;
    };
    // Release is kept at no less than twice the attack. An edit that reaches or crosses that line
    // moves the other time, and a refresh is sent even if its value stays the same, as with 1000
    // and 2000. The test uses the value as sent, before it is held to its range: 400000 doubled
    // passes 720000 and moves the release, 359999 doubled is 719998 and does not, yet both attacks
    // end at 100000. A release of 150 gives an attack of 75, held to 100, and itself becomes 200.
    const std::vector<Case> vecCases = {
        // The attack the coupling leaves beyond its range is then held to it.
        {"long attack drags the release to its longest", 45000, 720000, 2, 400000, 100000, 720000, {{3, 8, 720000}}},
        {"attack below half the release is stored, held to its range", 45000, 720000, 2, 359999, 100000, 720000, {}},
        {"attack of exactly half moves the release", 1000, 2000, 2, 1000, 1000, 2000, {{3, 8, 2000}}},
        {"attack beyond every range", 45000, 720000, 2, 0xFFFFFFFF, 100000, 720000, {{3, 8, 720000}}},
        {"short release pulls the attack to its shortest", 45000, 720000, 3, 150, 100, 200, {{2, 8, 100}}},
        {"release of exactly twice the attack moves the attack",
         45000,
         720000,
         3,
         90000,
         45000,
         90000,
         {{2, 8, 45000}}},
        {"release above twice the attack is stored", 45000, 720000, 3, 90001, 45000, 90001, {}},
        {"release beyond every range", 45000, 720000, 3, 0xFFFFFFFF, 45000, 720000, {}},
    };
    for (const Case& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        const std::vector<uint8_t> vecSlot = CByteBuilder()
                                                 .cAddInt32(0)
                                                 .cAddInt32(cCase.ulAttack)
                                                 .cAddInt32(cCase.ulRelease)
                                                 .cAddInt32(1)
                                                 .cAddInt32(0)
                                                 .cAddByte(0)
                                                 .cAddRepeated(3, 0);
        CCompressorObj cCompressor;
        cCompressor.ulReadBlock(vecSlot.data(), 24);
        // Created after the slot is read, so that what it sees comes from the edit alone.
        CRefreshRecorder cRecorder;
        // The cast turns 0xFFFFFFFF into -1 for the edit. The object must take it back as a large
        // unsigned time, or it would be held to the shortest value instead of the longest.
        cCompressor.pcSetParameter(cEdit(cCase.lParameter, static_cast<int32_t>(cCase.ulSent)), false);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cCompressor, 2)), cCase.ulAttackAfter);
        EXPECT_EQ(static_cast<uint32_t>(lAskedValue(cCompressor, 3)), cCase.ulReleaseAfter);
        EXPECT_EQ(cRecorder.vecSeen(), cCase.vecRefreshes);
    }
}

TEST(CCompressorObj, AnswersKindsAndHasNoLocks)
{
    const CCompressorObj cCompressor = cPreparedCompressor();
    const std::vector<std::pair<int32_t, int32_t>> vecKinds = {{0, 1}, {1, 9}, {2, 8}, {3, 8}, {4, 1}};
    for (const auto& [lParameter, lKind] : vecKinds)
    {
        EXPECT_EQ(cCompressor.cGetParameter(cAsk(lParameter)).m_lValueKind, lKind) << lParameter;
        EXPECT_TRUE(cCompressor.bIsParameterEnabled(cAsk(lParameter)));
        EXPECT_FALSE(cCompressor.bIsParameterLocked(cAsk(lParameter)));
        EXPECT_FALSE(cCompressor.bIsParameterReadOnly(cAsk(lParameter)));
    }
    // Parameters run from 0 to 4, so 5 is the first one without an answer.
    EXPECT_TRUE(bIsEmptyAnswer(cCompressor.cGetParameter(cAsk(5))));
}

TEST(CCompressorObj, SlotAddsTheOffsetOnReadAndSignExtendsTheFlag)
{
    CCompressorObj cCompressor = cPreparedCompressor();
    // Writing takes the offset off again, so -1000 returns to -1300. The last 3 bytes come back as
    // 0xEE although the slot was read with zeros there, because the write leaves the padding
    // alone.
    EXPECT_EQ(vecWriteSlot(cCompressor, 24), CByteBuilder()
                                                 .cAddInt32(-1300)
                                                 .cAddInt32(20000)
                                                 .cAddInt32(300000)
                                                 .cAddInt32(4)
                                                 .cAddInt32(600)
                                                 .cAddByte(0x5A)
                                                 .cAddRepeated(3, 0xEE)
                                                 .vecGetBytes());

    // The threshold is held as -5000 + 300 = -4700. The flag byte 0xFF is kept as a signed value,
    // so the archive shows -1 and not 255, and the slot gets 0xFF back.
    const std::vector<uint8_t> vecNegativeFlag = CByteBuilder()
                                                     .cAddInt32(-5000)
                                                     .cAddInt32(100)
                                                     .cAddInt32(200)
                                                     .cAddInt32(16)
                                                     .cAddInt32(1200)
                                                     .cAddByte(0xFF)
                                                     .cAddRepeated(3, 0x21);
    EXPECT_EQ(cCompressor.ulReadBlock(vecNegativeFlag.data(), 24), 24u);
    EXPECT_EQ(lAskedValue(cCompressor, 0), -4700);
    EXPECT_EQ(vecStore(cCompressor), CByteBuilder()
                                         .cAddInt32(1)
                                         .cAddInt32(-4700)
                                         .cAddInt32(16)
                                         .cAddInt32(100)
                                         .cAddInt32(200)
                                         .cAddInt32(1200)
                                         .cAddInt32(-1)
                                         .vecGetBytes());
    EXPECT_EQ(vecWriteSlot(cCompressor, 24, 0x21), vecNegativeFlag);

    // One byte short of a slot. Both calls must return 0, leave the buffer untouched and keep the
    // state, which the last line confirms by writing the earlier slot again.
    std::vector<uint8_t> vecShort(23, 0x42);
    EXPECT_EQ(cCompressor.ulReadBlock(vecShort.data(), 23), 0u);
    EXPECT_EQ(cCompressor.ulWriteBlock(vecShort.data(), 23), 0u);
    EXPECT_EQ(vecShort, std::vector<uint8_t>(23, 0x42));
    EXPECT_EQ(vecWriteSlot(cCompressor, 24, 0x21), vecNegativeFlag);
}

TEST(CCompressorObj, ThresholdArithmeticWrapsInsteadOfOverflowing)
{
    CCompressorObj cCompressor;
    cCompressor.vApplyLevelOffset(2200);
    const std::vector<uint8_t> vecSlot = CByteBuilder()
                                             .cAddInt32(INT32_MAX)
                                             .cAddInt32(100)
                                             .cAddInt32(200)
                                             .cAddInt32(1)
                                             .cAddInt32(0)
                                             .cAddByte(0)
                                             .cAddRepeated(3, 0);
    cCompressor.ulReadBlock(vecSlot.data(), 24);
    // INT32_MAX + 2200 wraps to -2147481449 on the read, and taking 2200 off on the write wraps
    // back to INT32_MAX. The bytes survive unchanged, while the held threshold is far below its
    // range and makes the object invalid.
    EXPECT_EQ(vecWriteSlot(cCompressor, 24, 0), vecSlot);
    EXPECT_FALSE(cCompressor.bIsValid());
}

TEST(CCompressorObj, ArchiveRecordRoundTripsAndHoldsTheThresholdBelowTheOffset)
{
    CCompressorObj cCompressor = cPreparedCompressor();
    const std::vector<uint8_t> vecRecord = CByteBuilder()
                                               .cAddInt32(1)
                                               .cAddInt32(-1000)
                                               .cAddInt32(4)
                                               .cAddInt32(20000)
                                               .cAddInt32(300000)
                                               .cAddInt32(600)
                                               .cAddInt32(0x5A);
    EXPECT_EQ(vecStore(cCompressor), vecRecord);

    struct Case
    {
        int32_t lStored;
        int32_t lLoaded;
    };
    // With an offset of 300 the threshold may lie between -4900 and 300. A value outside is moved
    // to the nearer end, so -4901 loads as -4900 and 301 as 300, and the load still succeeds.
    for (const Case& cCase :
         {Case{-4900, -4900}, Case{-4901, -4900}, Case{301, 300}, Case{300, 300}, Case{INT32_MIN, -4900}})
    {
        CCompressorObj cLoaded;
        cLoaded.vApplyLevelOffset(300);
        EXPECT_TRUE(bLoad(cLoaded, CByteBuilder()
                                       .cAddInt32(1)
                                       .cAddInt32(cCase.lStored)
                                       .cAddInt32(4)
                                       .cAddInt32(20000)
                                       .cAddInt32(300000)
                                       .cAddInt32(600)
                                       .cAddInt32(0)));
        EXPECT_EQ(lAskedValue(cLoaded, 0), cCase.lLoaded) << cCase.lStored;
    }

    const std::vector<uint8_t> vecBefore = vecStore(cCompressor);
    // A record that starts with 2 instead of 1 loads as true but changes nothing. One that lacks
    // its last word returns false, and it must not leave the fields read up to that point in the
    // object.
    EXPECT_TRUE(bLoad(
        cCompressor,
        CByteBuilder().cAddInt32(2).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0)));
    EXPECT_FALSE(bLoad(cCompressor,
                       CByteBuilder().cAddInt32(1).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0)));
    EXPECT_EQ(vecStore(cCompressor), vecBefore);
}

TEST(CCompressorObj, ValidityBoundsEveryField)
{
    struct Case
    {
        int32_t lThreshold;
        uint32_t ulAttack;
        uint32_t ulRelease;
        int32_t lRatio;
        int32_t lKnee;
        bool bValid;
    };
    // The first two rows put every field at its lowest and highest allowed value. Each of the
    // others moves a single field one step outside, such as a ratio of 17 or a knee of 1201.
    const std::vector<Case> vecCases = {
        {-4900, 100, 200, 1, 0, true},  {300, 100000, 720000, 16, 1200, true},
        {-4901, 100, 200, 1, 0, false}, {301, 100, 200, 1, 0, false},
        {0, 99, 200, 1, 0, false},      {0, 100001, 720000, 1, 0, false},
        {0, 100, 199, 1, 0, false},     {0, 100, 720001, 1, 0, false},
        {0, 100, 200, 0, 0, false},     {0, 100, 200, 17, 0, false},
        {0, 100, 200, 1, -1, false},    {0, 100, 200, 1, 1201, false},
    };
    for (const Case& cCase : vecCases)
    {
        // A slot as a unit may report it: nothing holds it on the way in.
        CCompressorObj cCompressor;
        cCompressor.vApplyLevelOffset(300);
        // The offset is taken off here because the read adds it again, so the object holds the
        // threshold written in the table.
        const std::vector<uint8_t> vecSlot = CByteBuilder()
                                                 .cAddInt32(cCase.lThreshold - 300)
                                                 .cAddInt32(cCase.ulAttack)
                                                 .cAddInt32(cCase.ulRelease)
                                                 .cAddInt32(cCase.lRatio)
                                                 .cAddInt32(cCase.lKnee)
                                                 .cAddRepeated(4, 0);
        ASSERT_EQ(cCompressor.ulReadBlock(vecSlot.data(), 24), 24u);
        EXPECT_EQ(cCompressor.bIsValid(), cCase.bValid) << cCase.lThreshold << " " << cCase.ulAttack << " "
                                                        << cCase.ulRelease << " " << cCase.lRatio << " " << cCase.lKnee;
    }
}

TEST(CCompressorObj, DefaultsKeepTheOffset)
{
    CCompressorObj cCompressor = cPreparedCompressor();
    cCompressor.vSetDefaults();
    EXPECT_EQ(vecStore(cCompressor), CByteBuilder()
                                         .cAddInt32(1)
                                         .cAddInt32(0)
                                         .cAddInt32(1)
                                         .cAddInt32(45000)
                                         .cAddInt32(720000)
                                         .cAddInt32(400)
                                         .cAddInt32(0)
                                         .vecGetBytes());
    // The default threshold of 0 goes out as 0 - 300. The first byte of -300 in little-endian
    // order is 0xD4, which shows that setting the defaults did not clear the offset.
    EXPECT_EQ(vecWriteSlot(cCompressor, 24)[0], static_cast<uint8_t>(-300));
    cCompressor.vApplyLevelOffset(2200);
    // The new offset takes the threshold from 0 to 2200. Shifting it by the difference between the
    // two offsets would give 1900 instead.
    EXPECT_EQ(lAskedValue(cCompressor, 0), 2200);
    EXPECT_TRUE(cCompressor.bIsValid());
}
